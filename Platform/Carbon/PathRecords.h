#pragma once

// Internal helpers of the stand-in shared by its units: path texts in and out of the path records.

#include <string>

#include "Platform/Carbon/MacTypes.h"

namespace Carbon
{

// An absolute, cleaned form of the path (relative paths are taken from the current folder);
// empty for an empty text.
std::string AbsolutePath(std::string const& path);
bool PathExists(std::string const& path);
bool IsDirectoryPath(std::string const& path);
bool IsRegularFilePath(std::string const& path);
std::string ParentPath(std::string const& absolutePath);
std::string LastComponent(std::string const& absolutePath);

// Copies a path into a record field of kCarbonPathMax bytes; false when it does not fit.
bool StorePath(std::string const& path, char (&field)[kCarbonPathMax]);
std::string LoadPath(char const (&field)[kCarbonPathMax]);

} // namespace Carbon
