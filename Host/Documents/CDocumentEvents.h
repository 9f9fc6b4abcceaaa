#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PIResults.h"

#include <memory>
#include <string>

namespace Host
{

class CHostEngine;
class CPlayContext;

// The editor's executors of the document events: files (open, save, save as, close), new and
// duplicated documents, selection and channels, canvas and image (crop, canvas size, image size,
// rotate, flip, trim, reveal all), mode changes and the History palette (select, delete, snapshot,
// purge) and the application's History options. Each executor works on the active document, adds
// its History state, and notifies in one of the shapes of CNotificationShapes: the played
// descriptor, or for crop, canvas size and trim what it applied, as the editor records it.
// A save that cannot be written answers the file system's code for the cause: -34 when the disk is
// full, -1310 when the file would pass the size limit, -36 for any other file error.
class CDocumentEvents
{
public:
    // Registers every executor with the engine (the engine does this when it starts).
    static void Register(CHostEngine& engine);

    // The document's content; a document without one gets white pixels of its record's size.
    static std::shared_ptr<CDocumentContent const> ContentOf(CHostDocument& document);
    // Makes the content the document's: the record's size, resolution, mode and depth follow it.
    static void SetContent(CHostDocument& document, std::shared_ptr<CDocumentContent const> content);
    // An edit's result: the content becomes the document's and, when the state is named, the
    // document is dirty and the state is added to its History, both or neither. A state that
    // cannot be added (std::bad_alloc, also from the engine's planned fault "History.Add") leaves
    // the document and its History as they were.
    static void CommitEdit(CHostDocument& document, std::shared_ptr<CDocumentContent const> content,
                           std::string const& state);
    // Opens a document with the content (a first snapshot named after the title when the editor
    // makes one, and a History state named `state`) and makes it active; returns its ID.
    static int32_t OpenDocument(CHostEngine& engine, CHostDocument record, CDocumentContent content, std::string const& state);

    // The text of the last refusal of an executor (a file that cannot be read, ...); cleared by
    // every play of these executors.
    static std::string const& LastError();
    static void ClearLastError();
    // Gives the refusal of a played event its text (the engine's own refusals: out of memory).
    static void SetLastError(std::string text);

private:
    static PIResult Open(CPlayContext& context);
    static PIResult Save(CPlayContext& context);
    static PIResult Close(CPlayContext& context);
    static PIResult Make(CPlayContext& context);
    static PIResult Duplicate(CPlayContext& context);
    static PIResult Select(CPlayContext& context);
    static PIResult Delete(CPlayContext& context);
    static PIResult Set(CPlayContext& context);
    static PIResult Purge(CPlayContext& context);

    static PIResult NewDocument(CPlayContext& context, CDescriptor const& made);
    static PIResult SaveDocument(CHostEngine& engine, CHostDocument& document, CDescriptor const& descriptor);
    static PIResult SelectHistory(CHostEngine& engine, CReference const& entry);
    static PIResult DeleteHistory(CHostEngine& engine, CReference const& entry);
};

} // namespace Host
