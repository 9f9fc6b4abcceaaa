/*
 * Completes the interface's opaque struct types with the editor's own models, so a pointer to one
 * reaches the engine's object without a lookup.
 */
#pragma once

// What the opaque objects of the plug-in interface are inside this editor.

#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CList.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/SPSuites.h"

#include <string>
#include <vector>

struct _ADsc
{
    Host::CDescriptor model;
};

struct _ARef
{
    Host::CReference model;
};

struct _ALst
{
    Host::CList model;
};

struct _PIZStr
{
    std::u16string text;
    // A new string starts out with one reference.
    int references = 1;
};

struct SPPlugin
{
    std::string name;
    std::string path;
};

struct SPPluginList
{
    std::vector<SPPlugin*> plugins;
};

struct SPPluginListIterator
{
    SPPluginList* list;
    std::size_t next = 0;
};
