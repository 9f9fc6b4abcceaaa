// The georeference follows the editor's edits, undos, redos and History jumps: the editor's engine
// plays the edits, its notifications reach the product through the Listener, and the product's
// world positions are checked against a transform composed here, independently of the product.
#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/Events/CGeoEventHandler.h"
#include "Core/Events/CMainPaletteEventHandler.h"
#include "Core/Events/CRequestEventHandler.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemData.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemRequestEvent.h"
#include "Core/Events/Requests/CTransformRequestEvent.h"
#include "Core/General/IRequestTools.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocumentWindows.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CEditorCommands.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BIdentifier.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Platform/RezIvur/BPointPair.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CPluginEntry.h"
#include "tests/Plugins/ProductStringIds.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Host::CDescriptor;
using Host::CReference;
using Host::CValue;
using ORV::CListenerPlugin;

// old = (a x + b y + c, d x + e y + f): from a pixel of the present grid to the grid before.
struct Affine
{
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

    void Apply(double x, double y, double& ox, double& oy) const
    {
        ox = a * x + b * y + c;
        oy = d * x + e * y + f;
    }
    // This after other: first other, then this.
    Affine Then(Affine const& inner) const
    {
        Affine r;
        r.a = a * inner.a + b * inner.d;
        r.b = a * inner.b + b * inner.e;
        r.c = a * inner.c + b * inner.f + c;
        r.d = d * inner.a + e * inner.d;
        r.e = d * inner.b + e * inner.e;
        r.f = d * inner.c + e * inner.f + f;
        return r;
    }
};

struct Extent
{
    int width = 0;
    int height = 0;
};

CValue Pixels(double value)
{
    return CValue::UnitFloat('#Pxl', value);
}

// A descriptor naming the object under 'null'.
CDescriptor HistoryReference(CReference::Part part)
{
    CReference reference;
    reference.Append(part);
    CDescriptor descriptor;
    descriptor.Put('null', CValue::Reference(reference));
    return descriptor;
}

int AnchorOffset(PIFourCC anchor, PIFourCC start, PIFourCC end, int extra)
{
    if (anchor == start)
        return 0;
    if (anchor == end)
        return extra;
    return extra / 2;
}

// A 16-bit sample's full scale in the editor.
constexpr double kProbeScale = 32768.0;

std::string FourCC(PIFourCC code)
{
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

// Under the sanitizers a quarter of the sequences keeps the run within a few minutes.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultSequences = 250;
#else
constexpr int kDefaultSequences = 1000;
#endif

std::string PixelsJson(double value)
{
    return "{\"UntF\": [\"#Pxl\", " + std::to_string(int(value)) + "]}";
}

std::string RectangleJson(int left, int top, int right, int bottom)
{
    return "{\"Objc\": [\"Rctn\", {\"Left\": " + PixelsJson(left) + ", \"Top \": " + PixelsJson(top) +
           ", \"Rght\": " + PixelsJson(right) + ", \"Btom\": " + PixelsJson(bottom) + "}]}";
}

std::string SelectionJson(int left, int top, int right, int bottom)
{
    return "{\"event\": \"setd\", \"descriptor\": {\"null\": {\"obj \": [{\"prop\": [\"Chnl\", \"fsel\"]}]}, "
           "\"T   \": " + RectangleJson(left, top, right, bottom) + "}}";
}

std::string const kFrontDocument = "\"null\": {\"obj \": [{\"Enmr\": [\"Dcmn\", \"Ordn\", \"Frst\"]}]}";

std::string HistoryStepJson(std::string const& part)
{
    return "{\"event\": \"slct\", \"descriptor\": {\"null\": {\"obj \": [" + part + "]}}}";
}

int EnvironmentNumber(char const* name, int fallback)
{
    char const* const value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// The georeference and palette notices the product sends: "changed" and "front".
class NoticeRecorder : public ORV::Core::Events::CGeoEventHandler, public ORV::Core::Events::CMainPaletteEventHandler
{
public:
    void OnGeoreferenceChanged(int const& /*documentID*/) override { notices.push_back("changed"); }
    void OnFrontDocumentChanged() override { notices.push_back("front"); }

    std::vector<std::string> notices;
};

class HistoryTrackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        Common::GUI::CResponder::Get().Reset();
        ProductStringIds::Add(engine.StringIds());
        ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
    }

    void TearDown() override
    {
        ORV::Core::CDocumentList::Destroy();
        if (CListenerPlugin::Exists() && CListenerPlugin::Get()->IsStarted())
            Call(kSPInterfaceShutdownSelector);
        CListenerPlugin::Destroy();
        CListenerPlugin::m_isNotifyEventProcessed = false;
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        Common::GUI::CResponder::Get().Reset();
    }

    int32_t Call(char const* selector)
    {
        PSActionsPlugInMessage message{{0, self, nullptr, engine.BasicSuite()}, nullptr};
        return ORV::CPluginEntry<CListenerPlugin>::Call(engine.BasicSuite(), [&](CListenerPlugin& plugin) {
            return plugin.Enter(kSPInterfaceCaller, selector, &message);
        });
    }

    // An editor document of the size whose product document has the start transform.
    // With control points: five of them on the image, fitted by an affine in GCP mode, in WGS 84.
    void Open(int width, int height, Affine const& world, bool controlPoints = false)
    {
        Host::CHostDocument record;
        record.title = "map.tif";
        record.path = "/in/map.tif";
        // A probe: the first two planes hold each pixel's column and row plus one.
        Host::CDocumentContent content = Host::CDocumentContent::Blank(width, height, 72, Host::CHostDocument::kModeRGB, 16);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                content.pixels.Set(0, x, y, (x + 1) / kProbeScale);
                content.pixels.Set(1, x, y, (y + 1) / kProbeScale);
            }
        documentID = Host::CDocumentEvents::OpenDocument(engine, record, content, "Open");
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        // The product may know the document already: its window announced it when shown.
        document = list->FindDocument(documentID);
        if (document == nullptr)
            document = list->AddDocument(documentID);
        list->SetCurrentDocument(document);
        RezIvur::BGeoReference record2;
        if (controlPoints)
        {
            double const points[5][2] = {{2, 3}, {width - 3.0, 2}, {3, height - 2.0}, {width - 2.0, height - 4.0},
                                         {double(width / 2), double(height / 2)}};
            std::vector<RezIvur::BPointPair> pairs;
            for (auto const& p : points)
            {
                double x = 0, y = 0;
                world.Apply(p[0], p[1], x, y);
                pairs.emplace_back(p[0], p[1], x, y, 0.0, RezIvur::BString(L""), true);
            }
            record2.SetPointPairVector(pairs, RezIvur::kAffineTransform, width, height);
        }
        else
        {
            std::unique_ptr<RezIvur::BMathTransform> const transform(
                RezIvur::BMathTransform::CreateAffine(world.a, world.b, world.c, world.d, world.e, world.f));
            record2.SetMathTransform(*transform);
        }
        start = ORV::Core::Geo::CGeoreferenceInfo(record2);
        // A projected system for the world files, so that an edit losing or swapping it shows.
        RezIvur::BSharedPtr<RezIvur::BCoordSys> const system(RezIvur::BCoordSysRepository::Instance()->GetCoordSys(
            RezIvur::BIdentifier(L"EPSG", controlPoints ? L"4326" : L"32633")));
        ASSERT_TRUE(system);
        if (startWithCoordinateSystem)
            start.SetCoordinateSystem(system);
        document->SetGeoreference(start);
        // As the list does for a document opened with its reference file: the first snapshot too.
        document->AssignDocumentState(-1, -2);
        size = {width, height};
        startSize = size;
        model = Affine();
        valid = true;
        probe = true;
        recorded.clear();
        for (std::size_t index = 1; index <= Editor().history.Count(); ++index)
            recorded[Editor().history.At(index)->id] = {model, size, true, true};
        Common::GUI::CResponder::Get().TakeLog();
    }

    Host::CHostDocument& Editor() { return *engine.Documents().Find(documentID); }
    uint32_t CurrentEntry() { return Editor().history.Current()->id; }

    // The largest distance, in start pixels, between where the product puts the present image's
    // corners and centre and where the composed transform puts them; the corner named.
    double Difference(std::string& where)
    {
        double largest = 0.0;
        if (!valid)
            return largest;
        ORV::Core::Geo::CGeoreferenceInfo const& info = *document->GetGeoreference();
        double const points[5][2] = {{0, 0}, {double(size.width), 0}, {0, double(size.height)},
                                     {double(size.width), double(size.height)},
                                     {size.width / 2.0, size.height / 2.0}};
        for (auto const& p : points)
        {
            Common::CVertex<double> const world = info.Page2World(Common::CVertex<double>(p[0], p[1]));
            Common::CVertex<double> const back = start.World2Page(world);
            double ex = 0, ey = 0;
            model.Apply(p[0], p[1], ex, ey);
            double const distance = std::hypot(back.GetX() - ex, back.GetY() - ey);
            if (!(distance <= largest))
            {
                largest = distance;
                std::ostringstream text;
                text.precision(17);
                text << "(" << p[0] << ", " << p[1] << ") lands on (" << back.GetX() << ", " << back.GetY()
                     << "), expected (" << ex << ", " << ey << ")";
                where = text.str();
            }
        }
        return largest;
    }

    PIResult Play(PIFourCC event, CDescriptor const& descriptor)
    {
        return engine.Play(event, &descriptor, kPIDialogSilent);
    }

    // An exact edit: the editor plays it, the model composes its matrix, and the probe's pixels
    // show that the editor moved them by it. An edit that resamples or repaints (`keepsProbe`
    // false) ends the probe for its state and those after it.
    bool Edit(PIFourCC event, CDescriptor const& descriptor, Affine const& step, Extent after, bool keepsProbe = true)
    {
        if (Play(event, descriptor) != kPINoError)
            return false;
        model = model.Then(step);
        size = after;
        probe = probe && keepsProbe;
        if (probe)
        {
            std::string const mismatch = ProbeMismatch();
            if (!mismatch.empty())
                ADD_FAILURE() << mismatch;
        }
        recorded[CurrentEntry()] = {model, size, valid, probe};
        return true;
    }

    // Each corner pixel of the present image and its centre one must hold the start pixel under
    // its centre's composed position (pixels a canvas added hold no probe and are passed over).
    std::string ProbeMismatch()
    {
        Host::CPixelPlanes const& pixels = Editor().content->pixels;
        if (pixels.Width() != size.width || pixels.Height() != size.height)
            return "the editor's image is " + std::to_string(pixels.Width()) + " x " + std::to_string(pixels.Height());
        int const xs[] = {0, size.width - 1, size.width / 2};
        int const ys[] = {0, size.height - 1, size.height / 2};
        for (int const x : xs)
            for (int const y : ys)
            {
                long const column = std::lround(pixels.Get(0, x, y) * kProbeScale) - 1;
                long const row = std::lround(pixels.Get(1, x, y) * kProbeScale) - 1;
                if (column < 0 || row < 0 || column >= startSize.width || row >= startSize.height)
                    continue;
                double sx = 0, sy = 0;
                model.Apply(x + 0.5, y + 0.5, sx, sy);
                if (column != long(std::floor(sx)) || row != long(std::floor(sy)))
                {
                    std::ostringstream text;
                    text << "the probe pixel (" << x << ", " << y << ") holds start pixel (" << column << ", " << row
                         << "), the composed transform puts it on (" << sx << ", " << sy << ")";
                    return text.str();
                }
            }
        return {};
    }

    // An edit the product cannot follow: the georeference of its state is invalid.
    bool InvalidatingEdit(PIFourCC event, CDescriptor const& descriptor, Extent after)
    {
        if (Play(event, descriptor) != kPINoError)
            return false;
        valid = false;
        size = after;
        recorded[CurrentEntry()] = {model, size, valid, probe};
        return true;
    }

    bool Crop(int left, int top, int right, int bottom)
    {
        CDescriptor rectangle;
        rectangle.Put('Left', Pixels(left));
        rectangle.Put('Top ', Pixels(top));
        rectangle.Put('Rght', Pixels(right));
        rectangle.Put('Btom', Pixels(bottom));
        CDescriptor crop;
        crop.Put('T   ', CValue::Object('Rctn', rectangle));
        Affine step;
        step.c = left;
        step.f = top;
        return Edit('Crop', crop, step, {right - left, bottom - top});
    }

    bool Canvas(int width, int height, PIFourCC horizontal, PIFourCC vertical)
    {
        CDescriptor canvas;
        canvas.Put('Wdth', Pixels(width));
        canvas.Put('Hght', Pixels(height));
        canvas.Put('Hrzn', CValue::Enumerated('HrzL', horizontal));
        canvas.Put('Vrtc', CValue::Enumerated('VrtL', vertical));
        Affine step;
        step.c = -AnchorOffset(horizontal, 'Left', 'Rght', width - size.width);
        step.f = -AnchorOffset(vertical, 'Top ', 'Bttm', height - size.height);
        return Edit('CnvS', canvas, step, {width, height});
    }

    bool ImageSize(int width, int height)
    {
        CDescriptor resize;
        resize.Put('Wdth', Pixels(width));
        resize.Put('Hght', Pixels(height));
        Affine step;
        step.a = double(size.width) / width;
        step.e = double(size.height) / height;
        // The editor's nearest-neighbour sampling picks its own pixels: the probe ends there.
        return Edit('ImgS', resize, step, {width, height}, width == size.width && height == size.height);
    }

    bool Rotate(int angle)
    {
        CDescriptor rotate = HistoryReference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Frst'));
        rotate.Put('Angl', CValue::UnitFloat('#Ang', angle));
        Affine step;
        Extent after{size.height, size.width};
        if (angle == 90)
            step = {0, 1, 0, -1, 0, double(size.height)};
        else if (angle == -90)
            step = {0, -1, double(size.width), 1, 0, 0};
        else
        {
            step = {-1, 0, double(size.width), 0, -1, double(size.height)};
            after = size;
        }
        return Edit('Rtte', rotate, step, after);
    }

    bool Flip(PIFourCC axis)
    {
        CDescriptor flip = HistoryReference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Frst'));
        flip.Put('Axis', CValue::Enumerated('Ornt', axis));
        Affine step;
        if (axis == 'Hrzn')
            step = {-1, 0, double(size.width), 0, 1, 0};
        else
            step = {1, 0, 0, 0, -1, double(size.height)};
        return Edit('Flip', flip, step, size);
    }

    // The editor's pixels become the area in one colour within a frame of another, the top left
    // pixel's, so that a trim by that colour keeps the area on the sides it trims.
    void PaintArea(int left, int top, int right, int bottom)
    {
        auto painted = std::make_shared<Host::CDocumentContent>(*Editor().content);
        painted->pixels.FillArea(0, Host::CPixelRect{left, top, right, bottom}, 1.0, 0.0);
        for (int32_t plane = 1; plane < painted->pixels.PlaneCount(); ++plane)
            painted->pixels.Fill(plane, 0.0);
        Host::CDocumentEvents::SetContent(Editor(), painted);
        probe = false;
    }

    // A trim by the top left colour of the sides asked for, over pixels holding the area. Trimming
    // both sides of an axis that loses pixels is beyond the product: it invalidates.
    bool Trim(bool left, bool top, bool right, bool bottom, int l, int t, int r, int b)
    {
        PaintArea(l, t, r, b);
        PIFourCC const basedOn = engine.StringIds().Add("trimBasedOn");
        CDescriptor trim;
        trim.Put(basedOn, CValue::Enumerated(basedOn, engine.StringIds().Add("topLeftPixelColor")));
        trim.Put('Top ', CValue::Boolean(top));
        trim.Put('Btom', CValue::Boolean(bottom));
        trim.Put('Left', CValue::Boolean(left));
        trim.Put('Rght', CValue::Boolean(right));
        int const x = left ? l : 0, y = top ? t : 0;
        Extent const after{(right ? r : size.width) - x, (bottom ? b : size.height) - y};
        PIFourCC const event = engine.StringIds().Add("trim");
        if ((left && right && after.width != size.width) || (top && bottom && after.height != size.height))
            return InvalidatingEdit(event, trim, after);
        Affine step;
        step.c = x;
        step.f = y;
        return Edit(event, trim, step, after);
    }

    // A rectangular selection: a History state of its own, the georeference unchanged.
    bool Select(int left, int top, int right, int bottom)
    {
        CDescriptor rectangle;
        rectangle.Put('Left', Pixels(left));
        rectangle.Put('Top ', Pixels(top));
        rectangle.Put('Rght', Pixels(right));
        rectangle.Put('Btom', Pixels(bottom));
        CDescriptor select = HistoryReference(CReference::Part::Property('Chnl', 'fsel'));
        select.Put('T   ', CValue::Object('Rctn', rectangle));
        return Edit('setd', select, Affine(), size);
    }

    // Crop to the selection just made.
    bool CropToSelection(int left, int top, int right, int bottom)
    {
        if (!Select(left, top, right, bottom))
            return false;
        Affine step;
        step.c = left;
        step.f = top;
        return Edit('Crop', CDescriptor(), step, {right - left, bottom - top});
    }

    // Moves the target layer, made first when the background is the only one.
    bool MoveLayer(int dx, int dy)
    {
        if (Editor().content->layers.Count() == 0)
            if (!Edit('Mk  ', HistoryReference(CReference::Part::Class('Lyr ')), Affine(), size))
                return false;
        CDescriptor offset;
        offset.Put('Hrzn', Pixels(dx));
        offset.Put('Vrtc', Pixels(dy));
        CDescriptor move = HistoryReference(CReference::Part::Enumerated('Lyr ', 'Ordn', 'Trgt'));
        move.Put('T   ', CValue::Object('Ofst', offset));
        return Edit('move', move, Affine(), size);
    }

    // A conversion to another colour mode leaves the pixels where they are.
    bool ChangeMode(PIFourCC mode)
    {
        CDescriptor convert;
        convert.Put('T   ', CValue::Class(mode));
        return Edit('CnvM', convert, Affine(), size, false);
    }

    // What must hold after every move besides the positions: the expected validity, the start's
    // coordinate system, and no internal error shown. Empty when all hold.
    std::string BrokenInvariant()
    {
        ORV::Core::Geo::CGeoreferenceInfo const* const info = document->GetGeoreference();
        if (info == nullptr)
            return "the document has no georeference";
        if (info->IsValid() != valid)
            return valid ? "the georeference is invalid" : "the georeference is still valid";
        // An invalid georeference has no record, so no coordinate system either.
        if (valid && (!info->HasCoordinateSystem() ||
                      info->GetCoordinateSystem()->GetName() != start.GetCoordinateSystem()->GetName()))
            return "the coordinate system changed";
        for (QString const& line : Common::GUI::CResponder::Get().Log())
            if (line.contains("[Internal Error]", Qt::CaseInsensitive))
                return "an internal error was shown: " + line.toStdString();
        return {};
    }

    // The model takes what was recorded for the entry the editor lands on.
    void Land()
    {
        auto const found = recorded.find(CurrentEntry());
        ASSERT_NE(found, recorded.end());
        model = found->second.model;
        size = found->second.size;
        valid = found->second.valid;
        probe = found->second.probe;
    }

    bool SelectHistory(CReference::Part part)
    {
        if (Play('slct', HistoryReference(part)) != kPINoError)
            return false;
        Land();
        return true;
    }

    // An item of the editor's Edit menu: "Undo", "Redo", "Step Forward" or "Step Backward".
    bool PickEdit(std::string const& item)
    {
        PIResult code = 0;
        std::string error;
        if (!commands.Pick("Edit", item, code, error))
        {
            ADD_FAILURE() << error;
            return false;
        }
        if (code != kPINoError)
            return false;
        Land();
        return true;
    }

    bool Undo() { return SelectHistory(CReference::Part::Enumerated('HstS', 'Ordn', 'Prvs')); }
    bool Redo() { return SelectHistory(CReference::Part::Enumerated('HstS', 'Ordn', 'Nxt ')); }
    bool Jump(uint32_t id) { return SelectHistory(CReference::Part::Identifier('HstS', id)); }

    // Option+Cmd+Z pressed in the document's window: the key reaches the window, where the
    // product's hooks see it, and the editor steps backward through the History.
    bool KeyUndo()
    {
        std::string item, error;
        PIResult code = kPINoError;
        if (!commands.Keystroke(windows.WindowOf(documentID), 'z', optionKey | cmdKey, item, code, error))
        {
            ADD_FAILURE() << error;
            return false;
        }
        EXPECT_EQ(item, "Step Backward");
        if (code != kPINoError)
            return false;
        Land();
        return true;
    }

    // A snapshot of the current entry; it records the current transform.
    bool Snapshot()
    {
        CDescriptor made;
        CReference snapshots;
        snapshots.Append(CReference::Part::Class('SnpS'));
        made.Put('null', CValue::Reference(snapshots));
        CReference from;
        from.Append(CReference::Part::Identifier('HstS', CurrentEntry()));
        made.Put('From', CValue::Reference(from));
        if (Play('Mk  ', made) != kPINoError)
            return false;
        for (std::size_t index = 1; index <= Editor().history.Count(); ++index)
            recorded.emplace(Editor().history.At(index)->id, SRecorded{model, size, valid, probe});
        return true;
    }

    // Deletes an entry that is neither the current one nor the first history state (whose
    // deletion would leave no state).
    bool DeleteEntry(std::size_t index)
    {
        Host::CHistory const& history = Editor().history;
        if (index == history.CurrentIndex() || index <= history.Snapshots().size() + 1 || history.At(index) == nullptr)
            return false;
        if (Play('Dlt ', HistoryReference(CReference::Part::Identifier('HstS', Editor().history.At(index)->id))) !=
            kPINoError)
            return false;
        // Deleting an earlier state may take the later ones with it: the editor lands where it lands.
        Land();
        return true;
    }

    bool PurgeHistory()
    {
        CDescriptor purge;
        purge.Put('null', CValue::Enumerated('PrgI', 'Hsty'));
        return Play('Prge', purge) == kPINoError;
    }

    struct SRecorded
    {
        Affine model;
        Extent size;
        bool valid = true;
        bool probe = false;
    };

    Host::CHostEditor engine;
    Host::CEditorCommands commands{engine};
    // Each document's window, where keys are pressed.
    Host::CHostDocumentWindows windows{engine.Documents()};
    SPPlugin* self = engine.AddPlugin("Listener", ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin");
    int32_t documentID = 0;
    ORV::Core::CDocument* document = nullptr;
    ORV::Core::Geo::CGeoreferenceInfo start;
    Affine model;
    Extent size;
    bool startWithCoordinateSystem = true;
    Extent startSize;
    // Whether the editor's pixels still hold the probe the start had.
    bool probe = false;
    // False from an edit the product cannot follow until a History move lands on a valid state.
    bool valid = true;
    std::map<uint32_t, SRecorded> recorded;
};

Affine const kNorthUp{2.0, 0.0, 1000.0, 0.0, -2.0, 5000.0};
Affine const kRotated{1.5, 0.4, 3000.0, 0.3, -1.2, 4500.0};
// Degrees: for control points in WGS 84.
Affine const kGeographic{0.001, 0.0002, 10.0, 0.0001, -0.0012, 50.0};

} // namespace

TEST_F(HistoryTrackingTest, ACanvasGrownByAnOddAmountAroundTheCentreShiftsByTheEditorsWholePixels)
{
    Open(101, 57, kNorthUp);
    std::string where;
    ASSERT_TRUE(Canvas(104, 60, 'Cntr', 'Cntr'));
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(Canvas(99, 53, 'Cntr', 'Cntr'));
    EXPECT_LT(Difference(where), 1e-9) << where;
    // Anchored at the left and the top: the geometry changes, the transform does not.
    ORV::Core::Geo::CGeoreferenceInfo const before(*document->GetGeoreference());
    ASSERT_TRUE(Canvas(120, 70, 'Left', 'Top '));
    EXPECT_TRUE(before == *document->GetGeoreference());
    EXPECT_EQ(document->GetStateManager().GetCurrentStateGeometry().width, 120);
}

TEST_F(HistoryTrackingTest, EditsUndoneAndRedoneGiveBackEachStatesGeoreference)
{
    Open(64, 48, kRotated);
    std::string where;
    ASSERT_TRUE(Crop(3, 5, 40, 30));
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(ImageSize(74, 50));
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(Rotate(90));
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(Flip('Hrzn'));
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(Undo());
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(KeyUndo());
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(Redo());
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(Jump(Editor().history.At(1)->id));
    EXPECT_LT(Difference(where), 1e-9) << where;
}

// Random sequences of edits and History moves, from a fixed seed (ORVELLA_HISTORY_SEED) and as
// many as ORVELLA_HISTORY_SEQUENCES says. A failure names the sequence's seed and its moves.
TEST_F(HistoryTrackingTest, RandomEditsAndHistoryMovesKeepTheComposedGeoreference)
{
    int const sequences = EnvironmentNumber("ORVELLA_HISTORY_SEQUENCES", kDefaultSequences);
    int const baseSeed = EnvironmentNumber("ORVELLA_HISTORY_SEED", 27);
    int const moves = EnvironmentNumber("ORVELLA_HISTORY_MOVES", 30);
    Affine const starts[] = {kNorthUp, kRotated, kGeographic};
    Extent const sizes[] = {{101, 57}, {64, 48}};
    for (int sequence = 0; sequence < sequences; ++sequence)
    {
        unsigned const seed = unsigned(baseSeed + sequence);
        std::mt19937 random(seed);
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        if (documentID != 0)
        {
            ORV::Core::CDocumentList::Get()->DeleteDocument(document);
            engine.Documents().Close(documentID);
        }
        Extent const first = sizes[sequence % 2];
        int const startKind = sequence / 2 % 3;
        Open(first.width, first.height, starts[startKind], startKind == 2);
        std::ostringstream done;
        std::ostringstream script;
        script << "[\n    {\"open\": \"${output}/start.tif\"}";
        char const* const names[] = {" north-up", " rotated", " control points in GCP mode"};
        done << "start " << first.width << " x " << first.height << names[startKind];
        for (int move = 0; move < moves; ++move)
        {
            std::ostringstream step;
            // The move as a step of an orvella-host script; empty for the moves a script cannot make.
            std::string json;
            int const kind = pick(0, 17);
            bool played = true;
            if (kind == 0 && size.width > 4 && size.height > 4)
            {
                int const l = pick(0, size.width / 2), t = pick(0, size.height / 2);
                int const r = pick(l + 2, size.width), b = pick(t + 2, size.height);
                step << "crop " << l << " " << t << " " << r << " " << b;
                json = "{\"event\": \"Crop\", \"descriptor\": {\"T   \": " + RectangleJson(l, t, r, b) + "}}";
                played = Crop(l, t, r, b);
            }
            else if (kind == 1)
            {
                PIFourCC const hs[] = {'Left', 'Cntr', 'Rght'};
                PIFourCC const vs[] = {'Top ', 'Cntr', 'Bttm'};
                int const w = std::max(2, size.width + pick(-5, 7)), h = std::max(2, size.height + pick(-5, 7));
                PIFourCC const hz = hs[pick(0, 2)], vt = vs[pick(0, 2)];
                step << "canvas " << w << " x " << h << " " << FourCC(hz) << " " << FourCC(vt);
                json = "{\"event\": \"CnvS\", \"descriptor\": {\"Wdth\": " + PixelsJson(w) + ", \"Hght\": " +
                       PixelsJson(h) + ", \"Hrzn\": {\"enum\": [\"HrzL\", \"" + FourCC(hz) +
                       "\"]}, \"Vrtc\": {\"enum\": [\"VrtL\", \"" + FourCC(vt) + "\"]}}}";
                played = Canvas(w, h, hz, vt);
            }
            else if (kind == 2)
            {
                int const w = std::max(2, std::min(400, size.width * pick(1, 3) / 2 + pick(-3, 3)));
                int const h = std::max(2, std::min(400, size.height * pick(1, 3) / 2 + pick(-3, 3)));
                step << "image size " << w << " x " << h;
                json = "{\"event\": \"ImgS\", \"descriptor\": {\"Wdth\": " + PixelsJson(w) + ", \"Hght\": " +
                       PixelsJson(h) + "}}";
                played = ImageSize(w, h);
            }
            else if (kind == 3)
            {
                int const angles[] = {90, -90, 180};
                int const angle = angles[pick(0, 2)];
                step << "rotate " << angle;
                json = "{\"event\": \"Rtte\", \"descriptor\": {" + kFrontDocument +
                       ", \"Angl\": {\"UntF\": [\"#Ang\", " + std::to_string(angle) + "]}}}";
                played = Rotate(angle);
            }
            else if (kind == 4)
            {
                PIFourCC const axis = pick(0, 1) ? 'Hrzn' : 'Vrtc';
                step << "flip " << FourCC(axis);
                json = "{\"event\": \"Flip\", \"descriptor\": {" + kFrontDocument +
                       ", \"Axis\": {\"enum\": [\"Ornt\", \"" + FourCC(axis) + "\"]}}}";
                played = Flip(axis);
            }
            else if (kind == 5)
            {
                step << "undo";
                json = HistoryStepJson("{\"Enmr\": [\"HstS\", \"Ordn\", \"Prvs\"]}");
                played = Undo();
            }
            else if (kind == 6)
            {
                step << "redo";
                json = HistoryStepJson("{\"Enmr\": [\"HstS\", \"Ordn\", \"Nxt \"]}");
                played = Redo();
            }
            else if (kind == 7)
            {
                std::size_t const count = Editor().history.Count();
                uint32_t const id = Editor().history.At(std::size_t(pick(1, int(count))))->id;
                step << "jump to History entry " << id;
                json = HistoryStepJson("{\"Idnt\": [\"HstS\", " + std::to_string(id) + "]}");
                played = Jump(id);
            }
            else if (kind == 8)
            {
                step << "undo by key";
                json = "{\"key\": \"z\", \"modifiers\": [\"option\", \"command\"]}";
                played = KeyUndo();
            }
            else if (kind == 9)
            {
                step << "new snapshot";
                played = Snapshot();
            }
            else if (kind == 10)
            {
                std::size_t const index = std::size_t(pick(1, int(Editor().history.Count())));
                step << "delete History entry at " << index;
                played = DeleteEntry(index);
            }
            else if (kind == 11)
            {
                step << "purge the History";
                json = "{\"event\": \"Prge\", \"descriptor\": {\"null\": {\"enum\": [\"PrgI\", \"Hsty\"]}}}";
                played = PurgeHistory();
            }
            else if (kind == 12 && size.width > 4 && size.height > 4)
            {
                // The kept area; the top left pixel lies outside it, in the frame's colour.
                int const l = pick(0, size.width / 2), t = pick(l == 0 ? 1 : 0, size.height / 2);
                int const r = pick(l + 2, size.width), b = pick(t + 2, size.height);
                // Each axis: no side, the first, the second, or (rarely) both.
                int const horizontal = pick(0, 7), vertical = pick(0, 7);
                bool const left = horizontal == 1 || horizontal == 2 || horizontal == 7;
                bool const right = horizontal == 3 || horizontal == 4 || horizontal == 7;
                bool const top = vertical == 1 || vertical == 2 || vertical == 7;
                bool const bottom = vertical == 3 || vertical == 4 || vertical == 7;
                step << "trim" << (left ? " left" : "") << (top ? " top" : "") << (right ? " right" : "")
                     << (bottom ? " bottom" : "") << " around " << l << " " << t << " " << r << " " << b;
                played = Trim(left, top, right, bottom, l, t, r, b);
            }
            else if (kind == 13 && size.width > 4 && size.height > 4)
            {
                int const l = pick(0, size.width / 2), t = pick(0, size.height / 2);
                int const r = pick(l + 2, size.width), b = pick(t + 2, size.height);
                step << "crop to the selection " << l << " " << t << " " << r << " " << b;
                json = SelectionJson(l, t, r, b) + ",\n    {\"event\": \"Crop\", \"descriptor\": {}}";
                played = CropToSelection(l, t, r, b);
            }
            else if (kind == 14 && size.width > 4 && size.height > 4)
            {
                int const l = pick(0, size.width / 2), t = pick(0, size.height / 2);
                int const r = pick(l + 2, size.width), b = pick(t + 2, size.height);
                step << "select " << l << " " << t << " " << r << " " << b;
                json = SelectionJson(l, t, r, b);
                played = Select(l, t, r, b);
            }
            else if (kind == 15)
            {
                int const dx = pick(-20, 20), dy = pick(-20, 20);
                step << "move the layer by " << dx << " " << dy;
                if (Editor().content->layers.Count() == 0)
                    json = "{\"event\": \"Mk  \", \"descriptor\": {\"null\": {\"obj \": [{\"Clss\": \"Lyr \"}]}}},\n    ";
                json += "{\"event\": \"move\", \"descriptor\": {\"null\": {\"obj \": [{\"Enmr\": [\"Lyr \", \"Ordn\", "
                        "\"Trgt\"]}]}, \"T   \": {\"Objc\": [\"Ofst\", {\"Hrzn\": " + PixelsJson(dx) + ", \"Vrtc\": " +
                        PixelsJson(dy) + "}]}}}";
                played = MoveLayer(dx, dy);
            }
            else if (kind == 16)
            {
                PIFourCC const mode = Editor().content->mode == Host::CHostDocument::kModeRGB ? 'Grys' : 'RGBM';
                step << "convert to " << FourCC(mode);
                json = "{\"event\": \"CnvM\", \"descriptor\": {\"T   \": {\"type\": \"" + FourCC(mode) + "\"}}}";
                played = ChangeMode(mode);
            }
            else if (kind == 17)
            {
                char const* const items[] = {"Undo", "Redo", "Step Forward", "Step Backward"};
                std::string const item = items[pick(0, 3)];
                step << "Edit > " << item;
                json = "{\"menu\": [\"Edit\", \"" + item + "\"]}";
                played = PickEdit(item);
            }
            else
                played = false;
            if (!played)
                step << " (refused by the editor)";
            done << "\n  " << step.str();
            if (!json.empty() && played)
                script << ",\n    " << json;
            std::string where;
            double const difference = Difference(where);
            ASSERT_LT(difference, 1e-9) << "sequence seed " << seed << ", failing after:\n"
                                        << done.str() << "\nfirst difference: " << where
                                        << "\nas an orvella-host script (over a document of the start):\n"
                                        << script.str() << "\n]";
            std::string const broken = BrokenInvariant();
            ASSERT_TRUE(broken.empty()) << "sequence seed " << seed << ", failing after:\n"
                                        << done.str() << "\n" << broken;
            ASSERT_FALSE(HasFailure()) << "sequence seed " << seed << ":\n" << done.str();
        }
    }
}

TEST_F(HistoryTrackingTest, TheOpeningStatesWaitForTheFirstHistoryMoveWithOrWithoutAFirstSnapshot)
{
    for (bool const snapshot : {true, false})
    {
        engine.Application().SetHistoryOptions(snapshot, false);
        if (documentID != 0)
        {
            ORV::Core::CDocumentList::Get()->DeleteDocument(document);
            engine.Documents().Close(documentID);
        }
        Open(64, 48, kNorthUp);
        auto& states = document->GetStateManager();
        EXPECT_TRUE(states.HasFakeStates());
        EXPECT_EQ(states.GetCurrentStateID(), -2);
        EXPECT_EQ(states.IsThereStateID(-1), snapshot);
        ASSERT_TRUE(Jump(CurrentEntry()));
        EXPECT_FALSE(states.HasFakeStates());
        EXPECT_FALSE(states.IsThereStateID(-2) || states.IsThereStateID(-1));
        EXPECT_EQ(states.GetCurrentStateID(), int(CurrentEntry()));
        if (snapshot)
        {
            uint32_t const first = Editor().history.At(1)->id;
            ASSERT_TRUE(states.IsThereStateID(int(first)));
            EXPECT_EQ(states.FindStateByID(int(first)).GetGeometry()->width, 64);
        }
        EXPECT_EQ(states.FindCurrentState().GetGeometry()->width, 64);
    }
}

TEST_F(HistoryTrackingTest, AnOpeningStateWithoutAHistoryStateCannotBeMapped)
{
    Open(64, 48, kNorthUp);
    auto& states = document->GetStateManager();
    Editor().history.Clear();
    try
    {
        states.FakeSynchronize();
        ADD_FAILURE() << "no error";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(error.GetString(), QString("[Internal error]: Cannot locate topmost history entry."));
    }
    EXPECT_TRUE(states.IsThereStateID(-2));
}

TEST_F(HistoryTrackingTest, UndoByKeyToAnEqualGeoreferenceOfAnotherSizeOnlyRefreshesThePalette)
{
    NoticeRecorder recorder;
    Common::Events::CEventDispatcher::RegisterEventHandler(static_cast<ORV::Core::Events::CGeoEventHandler*>(&recorder), false);
    Open(64, 48, kNorthUp);
    ASSERT_TRUE(Canvas(80, 60, 'Left', 'Top '));
    // The editor idles before the key is pressed: what the edit left for the idle call is done.
    engine.RunIdle();
    recorder.notices.clear();
    ASSERT_TRUE(KeyUndo());
    EXPECT_EQ(recorder.notices, std::vector<std::string>{"front"});
    EXPECT_EQ(document->GetStateManager().GetCurrentStateGeometry().width, 64);
    Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<ORV::Core::Events::CGeoEventHandler*>(&recorder));
}

TEST_F(HistoryTrackingTest, ADeletedEntryStaysMarkedUntilTheNextPurge)
{
    Open(64, 48, kNorthUp);
    ASSERT_TRUE(Crop(2, 2, 40, 30));
    uint32_t const cropped = CurrentEntry();
    ASSERT_TRUE(Flip('Vrtc'));
    ASSERT_TRUE(Undo());
    ASSERT_EQ(CurrentEntry(), cropped);
    uint32_t const flipped = Editor().history.At(Editor().history.Count())->id;
    CDescriptor remove = HistoryReference(CReference::Part::Identifier('HstS', flipped));
    ASSERT_EQ(Play('Dlt ', remove), kPINoError);
    auto& states = document->GetStateManager();
    ASSERT_TRUE(states.IsThereStateID(int(flipped)));
    EXPECT_TRUE(states.FindStateByID(int(flipped)).IsDeleted());
    ASSERT_TRUE(Jump(cropped));
    EXPECT_FALSE(states.IsThereStateID(int(flipped)));
    std::string where;
    EXPECT_LT(Difference(where), 1e-9) << where;
}

// Past the editor's History States limit the oldest states go, and the product's states of them
// go at the same edit: the product keeps a state for each History entry and no more, and going
// back to the oldest state kept still gives its georeference.
TEST_F(HistoryTrackingTest, TheStatesTheEditorDropsPastItsLimitGoFromTheProductToo)
{
    Open(64, 48, kRotated);
    Editor().history.SetStatesLimit(3);
    std::vector<uint32_t> flips;
    for (PIFourCC axis : {'Hrzn', 'Vrtc', 'Hrzn', 'Vrtc', 'Hrzn'})
    {
        ASSERT_TRUE(Flip(axis));
        flips.push_back(CurrentEntry());
        auto& states = document->GetStateManager();
        EXPECT_EQ(states.CountStates(), Editor().history.Count()) << "after flip " << flips.size();
        for (std::size_t index = 1; index <= Editor().history.Count(); ++index)
            EXPECT_TRUE(states.IsThereStateID(int(Editor().history.At(index)->id)));
    }
    ASSERT_EQ(Editor().history.States().size(), 3u);
    EXPECT_EQ(Editor().history.States().front().id, flips[2]);
    ASSERT_TRUE(Jump(flips[2]));
    std::string where;
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(Jump(Editor().history.At(1)->id));
    EXPECT_LT(Difference(where), 1e-9) << "the snapshot\n" << where;
}

TEST_F(HistoryTrackingTest, RevealAllThatChangesNoGeometryRecordsNothing)
{
    Open(64, 48, kNorthUp);
    ASSERT_TRUE(Crop(2, 2, 40, 30));
    auto& states = document->GetStateManager();
    int const before = states.GetCurrentStateID();
    ASSERT_EQ(Play('RvlA', HistoryReference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Frst'))), kPINoError);
    EXPECT_EQ(states.GetCurrentStateID(), before);
    EXPECT_FALSE(states.IsThereStateID(int(CurrentEntry())));
}

// Control points on a grid of the 64 x 48 image fitted by the model.
RezIvur::BGeoReference ControlPoints(RezIvur::EMathTransformType model)
{
    std::vector<RezIvur::BPointPair> pairs;
    for (int i = 0; i < 9; ++i)
    {
        double const x = 5.0 + 25.0 * (i % 3) + i;
        double const y = 4.0 + 18.0 * (i / 3) + (i % 2);
        pairs.emplace_back(x, y, 1000.0 + 2.0 * x, 5000.0 - 2.0 * y, 0.0, RezIvur::BString(L""), true);
    }
    RezIvur::BGeoReference record;
    record.SetPointPairVector(pairs, model, 64, 48);
    return record;
}

TEST_F(HistoryTrackingTest, AQuarterTurnSwitchesAnAffineFitToStandardAndInvalidatesAHigherOrderOne)
{
    Open(64, 48, kNorthUp);
    document->SetGeoreference(ORV::Core::Geo::CGeoreferenceInfo(ControlPoints(RezIvur::kAffineTransform)));
    Common::GUI::CResponder::Get().TakeLog();
    ASSERT_TRUE(Rotate(90));
    EXPECT_TRUE(Common::GUI::CResponder::Get().TakeLog().join(" ").simplified().contains("can only be performed in Standard mode"));
    EXPECT_EQ(document->GetGeoreference()->GetMaintenanceMode(), Common::Geo::eGeoreferenceMaintenanceModeTransform);
    std::string where;
    EXPECT_LT(Difference(where), 1e-9) << where;

    document->SetGeoreference(ORV::Core::Geo::CGeoreferenceInfo(ControlPoints(RezIvur::kQuadraticPolynomialTransform)));
    ASSERT_TRUE(document->GetGeoreference()->IsValid());
    Common::GUI::CResponder::Get().TakeLog();
    ASSERT_TRUE(Rotate(90));
    EXPECT_FALSE(Common::GUI::CResponder::Get().TakeLog().isEmpty());
    EXPECT_FALSE(document->GetGeoreference()->IsValid());
    // The undo brings the valid one back.
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(document->GetGeoreference()->IsValid());
}

// A command's request is one named History state: undoing it gives back the georeference before it,
// redoing it the command's.
TEST_F(HistoryTrackingTest, UndoingARequestGivesBackTheGeoreferenceBeforeIt)
{
    startWithCoordinateSystem = false;
    Open(64, 48, kNorthUp);
    ASSERT_FALSE(document->HasCoordinateSystem());
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const wgs84(
        RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", L"4326")));
    ORV::CSpecifyCoordinateSystemData const data(wgs84);
    ORV::Core::Events::CSpecifyCoordinateSystemRequestEvent(data).Dispatch(
        static_cast<ORV::Core::Events::CRequestEventHandler&>(*document));
    ASSERT_TRUE(document->HasCoordinateSystem());
    // The request's state keeps the pixels where they were.
    recorded[CurrentEntry()] = {model, size, true};
    std::string where;
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(document->HasCoordinateSystem());
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(Redo());
    ASSERT_TRUE(document->HasCoordinateSystem());
    EXPECT_EQ(document->GetGeoreference()->GetCoordinateSystem()->GetName(), wgs84->GetName());
    EXPECT_LT(Difference(where), 1e-9) << where;
}

namespace
{

// A reprojection as the editor would run it: one "Transform" History state that leaves the pixels
// alone, and the georeference the test chooses.
class ReprojectionDouble : public ORV::Core::IRequestTools
{
public:
    bool Reproject(ORV::CTransformationData const&, ORV::Core::Geo::CGeoreferenceInfo& destination) override
    {
        Common::Photoshop::CPSActionControl::SuspendHistory([](void*) -> int32_t { return 0; }, nullptr,
                                                            Common::CString("Transform"), nullptr);
        destination = result;
        return true;
    }

    bool GeoCrop(Common::CString const&, RezIvur::BRect const&) override { return false; }

    ORV::Core::Geo::CGeoreferenceInfo result;
};

} // namespace

// A reprojection is undone to the georeference before it and redone to its own.
TEST_F(HistoryTrackingTest, UndoingATransformGivesBackTheGeoreferenceBeforeIt)
{
    Open(64, 48, kRotated);
    ReprojectionDouble tools;
    RezIvur::BGeoReference reprojected;
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(4.0, 0.0, 200.0, 0.0, -4.0, 900.0));
    reprojected.SetMathTransform(*transform);
    tools.result = ORV::Core::Geo::CGeoreferenceInfo(reprojected);
    ORV::Core::IRequestTools::Install(&tools);
    ORV::Core::Events::CTransformRequestEvent(ORV::CTransformationData{})
        .Dispatch(static_cast<ORV::Core::Events::CRequestEventHandler&>(*document));
    ORV::Core::IRequestTools::Install(nullptr);
    ASSERT_EQ(Editor().history.Current()->name, "Transform");
    EXPECT_TRUE(tools.result == *document->GetGeoreference());
    // The model knows the state; only the undo's landing is compared with it.
    recorded[CurrentEntry()] = {model, size, true};

    std::string where;
    ASSERT_TRUE(Undo());
    EXPECT_LT(Difference(where), 1e-9) << where;
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(tools.result == *document->GetGeoreference());
}
