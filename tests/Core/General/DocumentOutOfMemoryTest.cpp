// Its own program: it replaces the allocation functions, so that a candidate's read can run out
// of memory as a large file makes it run out for a user.

#include "Common/Code/GUI/CResponder.h"
#include "Core/General/CGeoreferenceFile.h"
#include "DocumentFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>

namespace
{

// While set, an allocation of at least this many bytes fails.
std::atomic<std::size_t> g_failFrom{0};

// Common path of the plain forms of new. A limit of 0 switches the failures off; otherwise a
// request of exactly the limit already fails.
void* Allocate(std::size_t size)
{
    // Read once, so that the test for zero and the comparison use the same value even if another
    // thread changes the limit in between.
    std::size_t const limit = g_failFrom.load();
    if (limit != 0 && size >= limit)
        throw std::bad_alloc();
    // malloc may return null for zero bytes, which would look like a failure here, so one byte is
    // requested instead.
    if (void* const memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

// The size isn't needed, since free finds the extent of the block itself.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

// Every other form too, so that each allocation and its release pair up.
void* operator new(std::size_t size, std::nothrow_t const&) noexcept
{
    // A noexcept function that lets an exception out ends the program, so the failure has to
    // become a null pointer here.
    try
    {
        return Allocate(size);
    }
    catch (std::bad_alloc const&)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, std::nothrow_t const& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* memory, std::nothrow_t const&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::nothrow_t const&) noexcept
{
    std::free(memory);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    // Requests with an extended alignment obey the same limit as the plain ones.
    std::size_t const limit = g_failFrom.load();
    if (limit != 0 && size >= limit)
        throw std::bad_alloc();
    std::size_t const align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc may demand: 20 bytes
    // at alignment 16 become (20 + 15) / 16 * 16 = 32.
    if (void* const memory = std::aligned_alloc(align, (size + align - 1) / align * align))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}

// Memory from aligned_alloc is released with free, just like memory from malloc.
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}

namespace
{

using Common::CString;
using ORV::Core::CDocument;

class DocumentOutOfMemoryTest : public DocumentFixture
{
protected:
    // An RSF file of many points: reading it needs a large block for them.
    std::string ManyPoints(std::string const& name, int rows, int columns) const
    {
        // The points lie on a grid with step 2 from (1000, 5000), the same affine that the test
        // stores in its TAB file.
        std::ostringstream text;
        text << "4 " << rows * columns << "\n";
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                text << "\"p\" " << r << ' ' << c << " 0 " << 5000 - 2 * r << ' ' << 1000 + 2 * c
                     << " 0.00000 1\n";
        text << "NONE\nNONE\nNONE\nNONE\n0";
        return Write(name, text.str());
    }
};

TEST_F(DocumentOutOfMemoryTest, ACandidateThatRunsOutOfMemoryIsNamedAndTheSearchGoesOn)
{
    std::string const image = Write("area.jpg", "x");
    // This makes 50,000 points. A single block for them reaches the 2 MiB limit once a point takes
    // 42 bytes, as 50,000 * 42 = 2,100,000 exceeds 2,097,152.
    ManyPoints("area.rsf", 50, 1000);
    {
        ORV::Core::Geo::CGeoreferenceFile const tab(
            ORV::Core::Geo::CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)),
            Common::Geo::eGeoreferenceFormatMapInfoTAB,
            CString(QString::fromStdString(folder.File("area.tab"))));
        ASSERT_TRUE(tab.Store(CString(QString::fromStdString(image)),
                              Common::Photoshop::CDocumentGeometry(100, 50, 72),
                              Common::Photoshop::CDocumentColorInfo(8, 'RGBC'), *parent, true));
    }
    CDocument* const document = Open(image, "JPEG");
    // Drops what opening the document logged, so that the boxes counted below come from the search
    // alone.
    TakeLog();
    g_failFrom = 2 * 1024 * 1024;
    bool const found = document->LocateGeoreferencing();
    // Lifted before the first assertion, because a failed ASSERT returns at once and would leave
    // the limit in force.
    g_failFrom = 0;
    ASSERT_TRUE(found);
    // The TAB format shows that the search went past the RSF file, which ran out of memory.
    EXPECT_EQ(document->GetGeoreference()->GetFormat(), Common::Geo::eGeoreferenceFormatMapInfoTAB);
    QStringList const boxes = BoxesShown(TakeLog());
    ASSERT_EQ(boxes.size(), 1);
    // simplified() turns line breaks into single spaces, so the match doesn't depend on where the
    // box wraps its text.
    EXPECT_TRUE(boxes.front().simplified().contains(
        QStringLiteral("Out of memory while attempting to detect georeferencing information in %1.")
            .arg(QString::fromStdString(folder.File("area.rsf")))))
        << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().contains("Don't show this message again"));
}

} // namespace
