/*
 * Lays 4096-byte pages of edits over a TIFF and shows the result to GDAL as a file in a virtual
 * file system. Create opens the file and registers the edits under a fresh name; GDAL's calls find
 * them by that name and write into pages; Commit appends to the file or replaces it, then drops
 * the edits. The registry has one mutex, and each set of edits has its own for pages and size.
 * GDAL's dataset must be closed before Commit, or what it flushes at closing is left out.
 */
#include "georeference/BGeoTIFFWorkingCopy.h"

#include "Platform/RezIvur/BFileReplacement.h"
#include "Platform/RezIvur/BFileSizeSignalBlock.h"
#include "Platform/RezIvur/BTemporaryFiles.h"

#include <cpl_vsi.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace GeoReferenceManager
{

namespace fs = std::filesystem;

namespace
{
// Room that GDAL's rewrite of the georeferencing tags may need at the end of the file.
constexpr unsigned long long kTagRoom = 64 * 1024;
// The unit of editing: the first write into a page copies that whole page from the file into
// memory.
constexpr std::size_t kPageBytes = 4096;
constexpr std::size_t kStreamBytes = std::size_t{1} << 20;
// It begins with "/vsi", so BGeoTIFFDataset refuses such a name unless IsWorkingCopyName finds it
// registered.
constexpr char kPrefix[] = "/vsiorvella_tiff_edit/";

std::string Reason(std::string const& what, std::string const& path, int code)
{
    return what + " " + path + ": " + RezIvur::BFileReplacement::DescribeError(code);
}

// The whole of a write at an offset; errno (ENOSPC for a write that takes nothing) when it fails.
int WriteAll(int descriptor, unsigned char const* data, std::size_t size, std::uint64_t offset)
{
    while (size > 0)
    {
        ssize_t const written = ::pwrite(descriptor, data, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += static_cast<std::uint64_t>(written);
    }
    return 0;
}

// Returns 0 or an error code. Reaching the end of the file early gives EIO, so callers ask only
// for bytes the file is known to have had.
int ReadAll(int descriptor, unsigned char* into, std::size_t size, std::uint64_t offset)
{
    while (size > 0)
    {
        ssize_t const got = ::pread(descriptor, into, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        into += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return 0;
}
} // namespace

// The file as GDAL sees it through the working copy's name: the file's own bytes, with the pages
// GDAL wrote held in memory over them.
struct BGeoTIFFWorkingCopy::SEdits
{
    // Takes over the descriptor, which is closed when the last shared owner of the edits lets go.
    SEdits(int file, std::uint64_t length) : descriptor(file), originalSize(length), size(length) {}
    ~SEdits() { ::close(descriptor); }
    SEdits(SEdits const&) = delete;
    SEdits& operator=(SEdits const&) = delete;

    // The file's bytes at the offset, zeros past its old end.
    bool ReadOriginal(std::uint64_t offset, unsigned char* into, std::size_t length)
    {
        // With an old size of 5000, page 1 (4096 bytes from offset 4096) gets 904 bytes from the
        // file and keeps 3192 of these zeros.
        std::fill(into, into + length, static_cast<unsigned char>(0));
        if (offset >= originalSize)
            return true;
        std::size_t const present = static_cast<std::size_t>(std::min<std::uint64_t>(length, originalSize - offset));
        int const failure = ReadAll(descriptor, into, present, offset);
        // The first failure is kept, so that a later one does not hide the cause the commit
        // reports.
        if (failure != 0 && readFailure == 0)
            readFailure = failure;
        return failure == 0;
    }

    // The page to write into, filled from the file at first use so that a partial write keeps the
    // bytes around it. Null when the file cannot be read, and then no page is added. Reads do not
    // come through here, so the map holds edited pages alone.
    std::vector<unsigned char>* Page(std::uint64_t index)
    {
        auto found = pages.find(index);
        if (found != pages.end())
            return &found->second;
        std::vector<unsigned char> page(kPageBytes);
        if (!ReadOriginal(index * kPageBytes, page.data(), page.size()))
            return nullptr;
        return &pages.emplace(index, std::move(page)).first->second;
    }

    // Bytes of the edited copy; fewer at its end or when the file cannot be read.
    std::size_t Read(std::uint64_t offset, unsigned char* into, std::size_t length)
    {
        if (offset >= size)
            return 0;
        length = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - offset));
        std::size_t done = 0;
        while (done < length)
        {
            std::uint64_t const at = offset + done;
            std::uint64_t const index = at / kPageBytes;
            std::size_t const within = static_cast<std::size_t>(at % kPageBytes);
            std::size_t part = std::min(length - done, kPageBytes - within);
            if (auto found = pages.find(index); found != pages.end())
                std::memcpy(into + done, found->second.data() + within, part);
            else
            {
                // Unedited pages in a row are read from the file at once.
                std::uint64_t const next = pages.upper_bound(index) == pages.end() ? UINT64_MAX : pages.upper_bound(index)->first * kPageBytes;
                // Reading 10000 bytes at offset 100 with only page 2 edited: next is 8192, so 8092
                // bytes come from the file in one read, and the next round copies the other 1908
                // from page 2.
                part = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, next - at));
                if (!ReadOriginal(at, into + done, part))
                    return done;
            }
            done += part;
        }
        return done;
    }

    // Returns the bytes taken, fewer when a page cannot be filled from the file. A write of 20
    // bytes at offset 4090 puts 6 into page 0 and 14 into page 1.
    std::size_t Write(std::uint64_t offset, unsigned char const* from, std::size_t length)
    {
        std::size_t done = 0;
        while (done < length)
        {
            std::uint64_t const at = offset + done;
            std::vector<unsigned char>* page = Page(at / kPageBytes);
            if (page == nullptr)
                break;
            std::size_t const within = static_cast<std::size_t>(at % kPageBytes);
            std::size_t const part = std::min(length - done, kPageBytes - within);
            std::memcpy(page->data() + within, from + done, part);
            done += part;
        }
        size = std::max<std::uint64_t>(size, offset + done);
        return done;
    }

    void Truncate(std::uint64_t length)
    {
        // Stays set even if the copy grows again, and makes the commit write the file out whole,
        // since the commit in place can only add to the end.
        if (length < originalSize)
            shortened = true;
        // Drops the pages wholly past the new end. For a length of 5000 the rounding up gives 2,
        // so page 1, which holds the end, stays.
        for (auto page = pages.lower_bound((length + kPageBytes - 1) / kPageBytes); page != pages.end();)
            page = pages.erase(page);
        // Clears the rest of the page that holds the end (from byte 904 for 5000), so edited bytes
        // that were cut off do not come back if the copy grows.
        if (length % kPageBytes != 0)
            if (auto last = pages.find(length / kPageBytes); last != pages.end())
                std::fill(last->second.begin() + static_cast<std::ptrdiff_t>(length % kPageBytes), last->second.end(),
                          static_cast<unsigned char>(0));
        size = length;
    }

    // Guards the pages, the size and the two failure marks. The methods above do not lock it
    // themselves; the callbacks and Commit do so before calling them.
    std::mutex mutex;
    int const descriptor;
    std::uint64_t const originalSize;
    std::uint64_t size;
    // Edited pages by index. Each is kPageBytes long, even the one holding the end of the copy, so
    // only size tells where the copy ends.
    std::map<std::uint64_t, std::vector<unsigned char>> pages;
    bool shortened = false;
    int readFailure = 0;
};

namespace
{
using SEdits = BGeoTIFFWorkingCopy::SEdits;

std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::shared_ptr<SEdits>>& Registry()
{
    static std::map<std::string, std::shared_ptr<SEdits>> registry;
    return registry;
}

// The shared pointer is copied under the lock, so the edits outlive a Discard that removes the
// name right afterwards.
std::shared_ptr<SEdits> Registered(char const* name)
{
    std::lock_guard<std::mutex> const lock(RegistryMutex());
    auto const found = Registry().find(name != nullptr ? name : "");
    return found != Registry().end() ? found->second : nullptr;
}

// One opening of the copy by GDAL. It shares the edits, so the descriptor stays open until the
// handle is closed, even after a Discard. The position and the end mark are used outside the mutex
// too, so a handle serves one thread at a time.
struct SHandle
{
    std::shared_ptr<SEdits> edits;
    std::uint64_t position = 0;
    bool atEnd = false;
};

// GDAL hands the callbacks the name without the prefix.
std::shared_ptr<SEdits> RegisteredUnderPrefix(char const* name)
{
    return Registered((std::string(kPrefix) + (name != nullptr ? name : "")).c_str());
}

// Reports a regular file of the edited size, with what GDAL has written so far counted in; -1 when
// no copy has the name.
int StatCopy(void*, char const* name, VSIStatBufL* status, int)
{
    std::shared_ptr<SEdits> const edits = RegisteredUnderPrefix(name);
    if (!edits)
        return -1;
    std::lock_guard<std::mutex> const lock(edits->mutex);
    std::memset(status, 0, sizeof *status);
    status->st_mode = S_IFREG | 0600;
    status->st_size = static_cast<decltype(status->st_size)>(edits->size);
    return 0;
}

// The access mode is not looked at: each handle can read and write, and opening for writing does
// not empty the copy.
void* OpenCopy(void*, char const* name, char const*)
{
    std::shared_ptr<SEdits> edits = RegisteredUnderPrefix(name);
    return edits ? new SHandle{std::move(edits)} : nullptr;
}

vsi_l_offset TellCopy(void* file)
{
    return static_cast<SHandle*>(file)->position;
}

// The offset is unsigned, so a step back from the current position works by wrapping around. A
// position past the end is accepted; reading there gives nothing.
int SeekCopy(void* file, vsi_l_offset offset, int whence)
{
    auto* handle = static_cast<SHandle*>(file);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = handle->position;
    else if (whence == SEEK_END)
    {
        std::lock_guard<std::mutex> const lock(handle->edits->mutex);
        base = handle->edits->size;
    }
    handle->position = base + offset;
    handle->atEnd = false;
    return 0;
}

std::size_t ReadCopy(void* file, void* buffer, std::size_t size, std::size_t count)
{
    auto* handle = static_cast<SHandle*>(file);
    if (size == 0 || count == 0)
        return 0;
    std::lock_guard<std::mutex> const lock(handle->edits->mutex);
    std::size_t const got = handle->edits->Read(handle->position, static_cast<unsigned char*>(buffer), size * count);
    handle->position += got;
    // A short read marks the end, as fread does, and the mark stays until the next seek.
    if (got < size * count)
        handle->atEnd = true;
    // Whole items only: with 22 bytes left, a request for 10 items of 4 bytes moves the position
    // by 22 and returns 5.
    return got / size;
}

int EndOfCopy(void* file)
{
    return static_cast<SHandle*>(file)->atEnd ? 1 : 0;
}

// Writes go to memory, so a full disk does not show here but at the commit. A short count means a
// page could not be filled from the file.
std::size_t WriteCopy(void* file, void const* buffer, std::size_t size, std::size_t count)
{
    auto* handle = static_cast<SHandle*>(file);
    if (size == 0 || count == 0)
        return 0;
    std::lock_guard<std::mutex> const lock(handle->edits->mutex);
    std::size_t const done = handle->edits->Write(handle->position, static_cast<unsigned char const*>(buffer), size * count);
    handle->position += done;
    return done / size;
}

// Nothing to do: written bytes are at once visible through each handle, and they reach the disk
// only by Commit.
int FlushCopy(void*)
{
    return 0;
}

int TruncateCopy(void* file, vsi_l_offset length)
{
    auto* handle = static_cast<SHandle*>(file);
    std::lock_guard<std::mutex> const lock(handle->edits->mutex);
    handle->edits->Truncate(length);
    return 0;
}

int CloseCopy(void* file)
{
    delete static_cast<SHandle*>(file);
    return 0;
}

// The handler is installed once for the process and stays. A name whose copy is gone still reaches
// these callbacks, which then find nothing registered.
void InstallHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        VSIFilesystemPluginCallbacksStruct* callbacks = VSIAllocFilesystemPluginCallbacksStruct();
        callbacks->stat = StatCopy;
        callbacks->open = OpenCopy;
        callbacks->tell = TellCopy;
        callbacks->seek = SeekCopy;
        callbacks->read = ReadCopy;
        callbacks->eof = EndOfCopy;
        callbacks->write = WriteCopy;
        callbacks->flush = FlushCopy;
        callbacks->truncate = TruncateCopy;
        callbacks->close = CloseCopy;
        VSIInstallPluginHandler(kPrefix, callbacks);
        VSIFreeFilesystemPluginCallbacksStruct(callbacks);
    });
}

// The counter keeps two copies of one file apart, and the file's own name comes last: process 1234
// editing map.tif gets the prefix followed by "1234-1/map.tif" for its first copy.
std::string NewCopyName(std::string const& fileName)
{
    static std::atomic<unsigned long long> next{0};
    return std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++next) + "/" + fileName;
}

// Where the header of a TIFF keeps the offset of its first directory: 4 bytes at 4 in a classic
// TIFF, 8 bytes at 8 in a BigTIFF. False for anything else.
bool HeaderPointer(unsigned char const (&header)[16], std::size_t& at, std::size_t& length)
{
    bool const little = header[0] == 'I' && header[1] == 'I';
    bool const big = header[0] == 'M' && header[1] == 'M';
    if (!little && !big)
        return false;
    // The version is read in the file's own byte order: 'I' 'I' 42 0 gives 42, a classic TIFF, and
    // 'M' 'M' 0 43 gives 43, a BigTIFF.
    unsigned const version = little ? header[2] | (static_cast<unsigned>(header[3]) << 8) : (static_cast<unsigned>(header[2]) << 8) | header[3];
    if (version == 42)
    {
        at = 4;
        length = 4;
        return true;
    }
    if (version == 43)
    {
        at = 8;
        length = 8;
        return true;
    }
    return false;
}
} // namespace

BGeoTIFFWorkingCopy::BGeoTIFFWorkingCopy(RezIvur::BString const& file) : m_file(file) {}

BGeoTIFFWorkingCopy::~BGeoTIFFWorkingCopy()
{
    // Edits that were not committed are dropped here without touching the file.
    Discard();
    m_sizeSignal.reset();
}

bool BGeoTIFFWorkingCopy::IsWorkingCopyName(std::string const& name)
{
    return Registered(name.c_str()) != nullptr;
}

bool BGeoTIFFWorkingCopy::Create()
{
    // Drops the edits of an earlier Create, so one object can be used again.
    Discard();
    m_error.clear();
    // Stays set while the name and the file itself are checked. A failure later in Create leaves
    // it clear, which lets a caller tell a refused file from one that failed to open.
    m_refused = true;
    std::string const named = m_file.ToUtf8();
    std::string file;
    bool exists = false;
    if (!RezIvur::BFileReplacement::CheckTarget(named, file, exists, m_error))
        return false;
    if (!exists)
    {
        m_error = named + " does not exist";
        return false;
    }
    std::error_code error;
    // Resolves symbolic links now, because the rename in CommitWhole would otherwise replace the
    // link instead of the file it names.
    fs::path const target = fs::canonical(fs::path(file), error);
    if (error || !fs::is_regular_file(target, error) || ::access(target.c_str(), R_OK | W_OK) != 0)
    {
        m_error = named + " cannot be read and written";
        return false;
    }

    m_refused = false;
    // Made once and kept through Commit and Discard until the destructor, so it also covers the
    // writes of the commit.
    if (!m_sizeSignal)
        m_sizeSignal = std::make_unique<RezIvur::BFileSizeSignalBlock>();
    // An edit that cannot be committed where the file lies is written out beside it.
    if (::access(target.parent_path().c_str(), W_OK | X_OK) != 0)
    {
        m_error = Reason("cannot write into the folder of", named, errno);
        return false;
    }
    int const descriptor = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    struct stat status{};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
    {
        // The message is built before the descriptor is closed, as closing may change errno.
        m_error = Reason("cannot open", named, errno);
        if (descriptor >= 0)
            ::close(descriptor);
        return false;
    }
    InstallHandler();
    m_target = target.string();
    m_copyPath = RezIvur::BString(NewCopyName(target.filename().string()));
    // The size comes from the open descriptor, the same one that later reads use, so both speak of
    // one file even if the path is given to another.
    m_edits = std::make_shared<SEdits>(descriptor, static_cast<std::uint64_t>(status.st_size));
    std::lock_guard<std::mutex> const lock(RegistryMutex());
    Registry()[m_copyPath.ToUtf8()] = m_edits;
    return true;
}

// Judges by the state after the failure: whether the file plus kTagRoom would reach the size
// limit, then whether the folder's file system has less than kTagRoom left. A file of 950000 bytes
// under a limit of 1000000 gives 1015536, so the limit is named. Needs only m_target, so it also
// works once the edits are dropped.
std::string BGeoTIFFWorkingCopy::DescribeWriteFailure() const
{
    struct stat status{};
    rlimit limit{};
    if (::stat(m_target.c_str(), &status) == 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
        limit.rlim_cur != RLIM_INFINITY && static_cast<unsigned long long>(status.st_size) + kTagRoom >= limit.rlim_cur)
        return RezIvur::BFileReplacement::DescribeError(EFBIG);
    struct statvfs room{};
    std::string const folder = fs::path(m_target).parent_path().string();
    if (::statvfs(folder.c_str(), &room) == 0 && static_cast<unsigned long long>(room.f_bavail) * room.f_frsize < kTagRoom)
        return RezIvur::BFileReplacement::DescribeError(ENOSPC);
    return "";
}

// Returns true with done false when the edit does not suit this way, so that Commit goes on to
// CommitWhole. False means that writing was begun and failed, with the error set.
bool BGeoTIFFWorkingCopy::CommitInPlace(SEdits& edits, bool& done)
{
    done = false;
    struct stat status{};
    // Adding to the end cannot shorten a file, and writing in place would show through its other
    // hard links. A size other than the one seen by Create means someone else changed the file, so
    // the offsets of the additions no longer fit.
    if (edits.shortened || edits.size < edits.originalSize || edits.originalSize < kEditInPlaceBytes ||
        ::fstat(edits.descriptor, &status) != 0 || status.st_nlink != 1 ||
        static_cast<std::uint64_t>(status.st_size) != edits.originalSize)
        return true;
    unsigned char header[16] = {};
    std::size_t at = 0;
    std::size_t length = 0;
    if (!edits.ReadOriginal(0, header, sizeof header) || !HeaderPointer(header, at, length))
        return true;
    // Every byte changed inside the old file must be the header's pointer.
    std::vector<unsigned char> old(kPageBytes);
    for (auto const& [index, page] : edits.pages)
    {
        std::uint64_t const start = index * kPageBytes;
        // The pages come in rising order, so from the first one past the old end onwards there are
        // only additions.
        if (start >= edits.originalSize)
            break;
        if (!edits.ReadOriginal(start, old.data(), old.size()))
            return true;
        // The page across the old end is compared only up to it: for an old size of 2000000, page
        // 488 starts at 1998848 and 1152 of its bytes are checked.
        std::size_t const inside = static_cast<std::size_t>(std::min<std::uint64_t>(kPageBytes, edits.originalSize - start));
        for (std::size_t i = 0; i < inside; ++i)
            if (page[i] != old[i] && (start + i < at || start + i >= at + length))
                return true;
    }

    std::string const named = m_file.ToUtf8();
    int const file = edits.descriptor;
    // Undoes what was written and keeps the error. The code is passed by value, so the calls made
    // while undoing cannot change it.
    auto const fail = [&](int code) {
        // The header is the old one again before the additions go.
        WriteAll(file, header + at, length, at);
        [[maybe_unused]] int const cut = ::ftruncate(file, static_cast<off_t>(edits.originalSize));
        ::fsync(file);
        m_error = Reason("cannot write the georeferencing into", named, code);
        return false;
    };
    std::vector<unsigned char> buffer(kStreamBytes);
    for (std::uint64_t offset = edits.originalSize; offset < edits.size;)
    {
        std::size_t const part = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), edits.size - offset));
        if (edits.Read(offset, buffer.data(), part) != part)
            return fail(edits.readFailure != 0 ? edits.readFailure : EIO);
        if (int const failure = WriteAll(file, buffer.data(), part, offset); failure != 0)
            return fail(failure);
        offset += part;
    }
    // The additions must be on disk before the pointer is written; otherwise a crash could leave a
    // header pointing at a directory that never arrived.
    if (::fsync(file) != 0)
        return fail(errno);
    unsigned char pointer[8] = {};
    if (edits.Read(at, pointer, length) != length)
        return fail(EIO);
    // When the first directory has not moved, the header is left alone and the additions are
    // already the whole change.
    if (std::memcmp(pointer, header + at, length) != 0)
    {
        if (int const failure = WriteAll(file, pointer, length, at); failure != 0)
            return fail(failure);
        if (::fsync(file) != 0)
            return fail(errno);
    }
    done = true;
    return true;
}

// Writes the edited copy to a new file and renames it over the target. After the first failure the
// remaining steps are skipped, but closing, removing the new file and taking it off the list still
// happen.
bool BGeoTIFFWorkingCopy::CommitWhole(SEdits& edits)
{
    std::string const named = m_file.ToUtf8();
    fs::path const target(m_target);
    // The new file lies in the target's own folder because a rename works only within one file
    // system. mkstemp replaces the X letters in the pattern with a unique ending.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int const descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
    {
        m_error = Reason("cannot write into the folder of", named, errno);
        return false;
    }
    int const listed = RezIvur::BTemporaryFiles::Add(pattern);
    struct stat status{};
    // mkstemp makes a file only its owner can use, so the old file's mode is copied; the mask
    // leaves out the bits for the file type.
    int failure = ::fstat(edits.descriptor, &status) == 0 && ::fchmod(descriptor, status.st_mode & 07777) == 0 ? 0 : errno;
    if (failure != 0)
        m_error = Reason("cannot give the working copy of", named, failure) + " its permissions";
    std::vector<unsigned char> buffer(kStreamBytes);
    for (std::uint64_t offset = 0; failure == 0 && offset < edits.size;)
    {
        std::size_t const part = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), edits.size - offset));
        if (edits.Read(offset, buffer.data(), part) != part)
            failure = edits.readFailure != 0 ? edits.readFailure : EIO;
        else
            failure = WriteAll(descriptor, buffer.data(), part, offset);
        if (failure != 0)
            m_error = Reason("cannot make a working copy of", named, failure);
        offset += part;
    }
    // Synced before the rename, so that after a crash the target's name does not stand for a file
    // whose data was never written.
    if (failure == 0 && ::fsync(descriptor) != 0)
    {
        failure = errno;
        m_error = Reason("cannot replace", named, failure);
    }
    // The file is closed whatever happened before, but an error in closing counts only when
    // nothing failed earlier.
    if (::close(descriptor) != 0 && failure == 0)
    {
        failure = errno;
        m_error = Reason("cannot replace", named, failure);
    }
    if (failure == 0 && std::rename(pattern.c_str(), m_target.c_str()) != 0)
    {
        failure = errno;
        m_error = Reason("cannot replace", named, failure);
    }
    if (failure != 0)
        ::unlink(pattern.c_str());
    RezIvur::BTemporaryFiles::Remove(listed);
    return failure == 0;
}

bool BGeoTIFFWorkingCopy::Commit()
{
    if (!m_edits)
    {
        m_error = "nothing to save";
        return false;
    }
    std::shared_ptr<SEdits> const edits = m_edits;
    bool ok = true;
    {
        // Held for the whole commit, so a write through a handle that is still open waits and
        // cannot change the pages halfway.
        std::lock_guard<std::mutex> const lock(edits->mutex);
        bool done = false;
        ok = CommitInPlace(*edits, done);
        if (ok && !done)
            ok = CommitWhole(*edits);
    }
    // The edits go even when the commit failed: trying again means a new Create and new writes,
    // and a second Commit reports that there is nothing to save.
    Discard();
    return ok;
}

// Takes the name out of the registry first, so GDAL can open no new handle. Handles already open
// keep the edits alive until they are closed, and GetPath goes on returning the old name.
void BGeoTIFFWorkingCopy::Discard() noexcept
{
    if (!m_edits)
        return;
    {
        std::lock_guard<std::mutex> const lock(RegistryMutex());
        Registry().erase(m_copyPath.ToUtf8());
    }
    m_edits.reset();
}

} // namespace GeoReferenceManager
