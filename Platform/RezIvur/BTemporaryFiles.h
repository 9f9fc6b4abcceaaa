#pragma once

#include <string>

namespace RezIvur
{

// The temporary files that saves in progress have made, so that a process ended by a signal
// while saving (interrupted, terminated, its terminal gone) removes them on its way out instead
// of leaving hidden files beside the user's files. Removing is async-signal-safe.
class BTemporaryFiles
{
public:
    // Notes a temporary file; the number given back takes it off the list again. -1 when the list
    // is full (the file is then not removed on a signal).
    static int Add(std::string const& path);
    static void Remove(int entry) noexcept;
    // Deletes every listed file now; for signal handlers.
    static void DeleteAll() noexcept;
    // Makes SIGINT, SIGTERM and SIGHUP delete the listed files and then end the process as the
    // signal would have. For programs; a library leaves the process's signals alone.
    static void DeleteOnTermination();
};

} // namespace RezIvur
