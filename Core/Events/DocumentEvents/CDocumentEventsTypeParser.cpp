/*
 * Maps a host event code and its descriptor to one EPSEventID. Some codes decide the answer alone,
 * others need the descriptor's references, classes or set of keys, and codes outside the switch
 * are compared with string IDs resolved at run time. Reads that may fail mostly run inside Branch,
 * which keeps the answer reached before the failure. The transform and crop tests walk the
 * descriptor's keys through AllKeys, where a flag starts true and is cleared by a key outside the
 * allowed list.
 */
#include "Core/Events/DocumentEvents/CDocumentEventsTypeParser.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Core/Events/CEventDescriptorReader.h"

#include <algorithm>
#include <initializer_list>

namespace ORV::Core::Events
{

using Common::Photoshop::CPIActionDesc;
using Reader = CEventDescriptorReader;

namespace
{

constexpr uint32_t kNull = FourCharCode("null");
constexpr uint32_t kTo = FourCharCode("T   ");
constexpr uint32_t kChannel = FourCharCode("Chnl");
constexpr uint32_t kSelection = FourCharCode("fsel");
constexpr uint32_t kLayer = FourCharCode("Lyr ");
constexpr uint32_t kDocument = FourCharCode("Dcmn");

// The type IDs of the events that are string IDs, as the editor gives them now.
struct StringEvents
{
    uint32_t trim = Common::Photoshop::CPSActionControl::StringIDToTypeID("trim");
    uint32_t revealAll = Common::Photoshop::CPSActionControl::StringIDToTypeID("revealAll");
    uint32_t fitImage = Common::Photoshop::CPSActionControl::StringIDToTypeID("3caa3434-cb67-11d1-bc43-0060b0a13dc4");
    uint32_t conditionalMode = Common::Photoshop::CPSActionControl::StringIDToTypeID("8cba8cd6-cb66-11d1-bc43-0060b0a13dc4");
};

// Runs one branch of the parse; a read that fails ends the branch with the answer it had reached.
template <typename TBranch>
void Branch(TBranch branch)
{
    // Branches capture their answer by reference, so what they assigned before the throw stands.
    // Only Common::CException is stopped here; other exceptions pass through.
    try
    {
        branch();
    }
    catch (Common::CException const&)
    {
    }
}

// Only ever clears the flag and never sets it, so one foreign key settles the verdict whatever the
// order of the keys.
void ClearOutside(std::initializer_list<uint32_t> allowed, unsigned long key, void* data)
{
    if (std::find(allowed.begin(), allowed.end(), static_cast<uint32_t>(key)) == allowed.end())
        *static_cast<bool*>(data) = false;
}

// Runs proc on the descriptor's keys and returns what is left of the flag. A descriptor without
// keys gives true, and an enumeration that fails midway gives the verdict of the keys seen so far.
bool AllKeys(CPIActionDesc& descriptor, void (*proc)(CPIActionDesc&, unsigned long, unsigned long, void*))
{
    bool flag = true;
    // The callback gets a single data pointer and its lambda captures nothing, so proc and flag
    // travel together in this struct. It lives on the stack, which suffices because the flag is
    // read right after the enumeration.
    struct Context
    {
        void (*proc)(CPIActionDesc&, unsigned long, unsigned long, void*);
        bool* flag;
    } context{proc, &flag};
    try
    {
        descriptor.EnumerateKeys(
            [](CPIActionDesc& desc, uint32_t key, uint32_t type, void* data) {
                auto* const c = static_cast<Context*>(data);
                c->proc(desc, key, type, c->flag);
            },
            &context);
    }
    catch (Common::CException const&)
    {
    }
    return flag;
}

// The selection is addressed as the 'fsel' property of a channel.
bool IsSelectionReference(CPIActionDesc const& descriptor, uint32_t key)
{
    return Reader::IsPropertyReference(descriptor, key, kChannel, kSelection);
}

// Tries three readings in turn: layer opacity, selection change, pixel scale factor. Each has its
// own Branch, so a read that fails in one does not stop the next from being tried.
EPSEventID ParseSet(CPIActionDesc const& descriptor)
{
    EPSEventID answer = eUnknownEvent;
    bool done = false;
    Branch([&] {
        if (!Reader::IsEnumeratedReference(descriptor, kNull, kLayer, FourCharCode("Trgt")))
            return;
        auto const target = Reader::ReadReference(descriptor, kNull);
        if (target.enumeratedType != FourCharCode("Ordn"))
            return;
        uint32_t cls = 0;
        _ADsc* handle = nullptr;
        descriptor.GetObject(kTo, &cls, &handle);
        // Owns the handle, so the early return below frees it as well.
        CPIActionDesc const object(handle, true);
        if (cls != kLayer)
            return;
        // Opacity is tested first and wins when both keys are present.
        if (object.HasKey(FourCharCode("Opct")))
            answer = eSetOpacity;
        else if (object.HasKey(Common::Photoshop::CPSActionControl::StringIDToTypeID("fillOpacity")))
            answer = eFillOpacity;
        // Stays false when the layer carried neither key, and the selection reading is then tried.
        done = answer != eUnknownEvent;
    });
    if (done)
        return answer;
    Branch([&] {
        auto const null = Reader::ReadReference(descriptor, kNull);
        if (null.desiredClass != kChannel || null.form != FourCharCode("prop") || null.property != kSelection)
            return;
        uint32_t type = 0;
        descriptor.GetType(kTo, &type);
        // The type of the value under 'T   ' selects the reading: an enumerated value such as 'Al
        // ' or 'None', an object, or a reference to something the selection is made from. 'Prvs'
        // gives the same answer as an object, eSetSelectionEvent.
        if (type == FourCharCode("enum"))
        {
            uint32_t enumType = 0;
            uint32_t value = 0;
            descriptor.GetEnumerated(kTo, &enumType, &value);
            if (value == FourCharCode("Al  "))
                answer = eSetAllSelectionEvent;
            else if (value == FourCharCode("None"))
                answer = eResetSelectionEvent;
            else if (value == FourCharCode("Prvs"))
                answer = eSetSelectionEvent;
        }
        else if (type == FourCharCode("Objc"))
            answer = eSetSelectionEvent;
        else if (type == FourCharCode("obj "))
        {
            // The class and form together decide: a channel by name is a load, a channel by
            // enumeration is a select-all on the layer, and a path property is a path turned into
            // a selection.
            auto const to = Reader::ReadReference(descriptor, kTo);
            if (to.desiredClass == kChannel && to.form == FourCharCode("name"))
                answer = eLoadNewSelectionEvent;
            else if (to.desiredClass == kChannel && to.form == FourCharCode("Enmr"))
                answer = eSelectAllOnLayerEvent;
            else if (to.desiredClass == FourCharCode("Path") && to.form == FourCharCode("prop"))
                answer = ePathToSelectionEvent;
        }
    });
    // Last resort, tried only when both readings above found nothing, so it cannot replace their
    // answer.
    if (answer == eUnknownEvent)
        Branch([&] {
            if (Reader::ReadReference(descriptor, kNull).property == Common::Photoshop::CPSActionControl::StringIDToTypeID("pixelScaleFactor"))
                answer = ePixelAspectRatioEvent;
        });
    return answer;
}

// Starts from the general answer and narrows it by the keys present. With 'null' and 'Angl' it is
// a rotation; with 'Wdth', 'Hght' and 'Angl' both narrow tests fail and the combined one passes. A
// key outside the lists keeps the general answer. Keys common to both narrow lists, such as 'null'
// alone, pass both tests, and rotation wins because it is asked first.
EPSEventID ParseTransform(CPIActionDesc& descriptor)
{
    EPSEventID answer = eTransformSelectionEvent;
    if (CDocumentEventsTypeParser::IsTransformRotateEvent(descriptor))
        answer = eTransformRotateSelectionEvent;
    else if (CDocumentEventsTypeParser::IsTransformScaleEvent(descriptor))
        answer = eTransformScaleSelectionEvent;
    // Cannot overwrite an answer set above, since this test returns false whenever one of the two
    // narrow tests passes.
    if (CDocumentEventsTypeParser::IsTransformScaleRotateEventProc(descriptor))
        answer = eTransformScaleRotateSelectionEvent;
    return answer;
}

// Flips and rotations use one host code for canvas and layer, so the reference under 'null' tells
// them apart. Another target, or a failed read, gives eUnknownEvent.
EPSEventID ParseOnDocumentOrLayer(CPIActionDesc const& descriptor, EPSEventID onDocument, EPSEventID onLayer)
{
    EPSEventID answer = eUnknownEvent;
    Branch([&] {
        if (Reader::IsEnumeratedReference(descriptor, kNull, kDocument, FourCharCode("Frst")))
            answer = onDocument;
        else if (Reader::IsEnumeratedReference(descriptor, kNull, kLayer, FourCharCode("Trgt")))
            answer = onLayer;
    });
    return answer;
}

// Selection loads: key holds the selection and 'null' a channel by name.
EPSEventID ParseLoad(CPIActionDesc const& descriptor, uint32_t key, EPSEventID answer)
{
    EPSEventID result = eUnknownEvent;
    Branch([&] {
        if (IsSelectionReference(descriptor, key) && Reader::IsNameReference(descriptor, kNull, kChannel))
            result = answer;
    });
    return result;
}

// Gives the answer only when 'null' refers to the selection; another target or an unreadable
// reference gives eUnknownEvent.
EPSEventID WhenSelection(CPIActionDesc const& descriptor, EPSEventID answer)
{
    EPSEventID result = eUnknownEvent;
    Branch([&] {
        if (IsSelectionReference(descriptor, kNull))
            result = answer;
    });
    return result;
}

// These IDs are known only at run time and so cannot be case labels of the switch.
EPSEventID ParseOther(uint32_t hostEventID, StringEvents const& ids)
{
    if (hostEventID == ids.fitImage)
        return eFitImageEvent;
    if (hostEventID == ids.trim)
        return eTrimEvent;
    if (hostEventID == ids.revealAll)
        return eRevealAllEvent;
    if (hostEventID == ids.conditionalMode)
        return eConditionalModeChangeEvent;
    return eUnknownEvent;
}

} // namespace

EPSEventID CDocumentEventsTypeParser::GetDocumentEventID(unsigned long hostEventID, _ADsc* handle)
{
    // Resolved again on each call and not cached.
    StringEvents const ids;
    // The handle stays with the caller; this wrapper does not free it.
    CPIActionDesc descriptor(handle, false);
    uint32_t count = 0;
    // Runs outside Branch, so a failure here leaves the method as an exception.
    descriptor.GetCount(&count);
    EPSEventID answer = eUnknownEvent;
    switch (static_cast<uint32_t>(hostEventID))
    {
    case FourCharCode("ImgS"):
        return eSizeImageEvent;
    case FourCharCode("CnvS"):
        return eSizeCanvasEvent;
    case FourCharCode("Brdr"):
        return eBorderSelectionEvent;
    case FourCharCode("Cntc"):
        return eContractSelectionEvent;
    case FourCharCode("ClrR"):
        return eColorRangeSelectionEvent;
    case FourCharCode("Expn"):
        return eExpandSelectionEvent;
    case FourCharCode("Fthr"):
        return eFeatherSelectionEvent;
    case FourCharCode("Invs"):
        return eInverseSelectionEvent;
    case FourCharCode("Smth"):
        return eSmoothSelectionEvent;
    case FourCharCode("Rvrt"):
        return eRevertEvent;
    case FourCharCode("CnvM"):
        // The depth is tested second and wins when both keys are present. If its test throws, the
        // colour mode answer stays.
        Branch([&] {
            if (descriptor.HasKey(kTo))
                answer = eColorModeEvent;
            if (descriptor.HasKey(FourCharCode("Dpth")))
                answer = ePixelsDepthEvent;
        });
        return answer;
    case FourCharCode("Crop"):
        // A crop without parameters is a crop to the selection; otherwise the keys tell a plain
        // crop from a perspective one.
        if (count == 0)
            return eCropSelectionEvent;
        return IsNonPerspectiveCropEvent(descriptor) ? eCropNonPerspectiveEvent : eCropPerspectiveEvent;
    case FourCharCode("Dlt "):
        Branch([&] {
            // The key is tested first, so a deletion without a target is simply unknown and not a
            // failed read.
            if (descriptor.HasKey(kNull) && Reader::ReadDesiredClass(descriptor, kNull) == kChannel)
                answer = eDeleteChannelEvent;
        });
        return answer;
    case FourCharCode("Grow"):
        return WhenSelection(descriptor, eGrowSelectionEvent);
    case FourCharCode("Smlr"):
        return WhenSelection(descriptor, eSimilarSelectionEvent);
    case FourCharCode("move"):
        Branch([&] {
            auto const null = Reader::ReadReference(descriptor, kNull);
            if (null.desiredClass == kChannel && null.form == FourCharCode("prop") && null.property == kSelection)
                answer = eMoveSelectionEvent;
            else if (null.desiredClass == kLayer)
                answer = eMoveLayerEvent;
        });
        return answer;
    case FourCharCode("cut "):
        // A cut without parameters is not a move and is left unknown.
        return count != 0 ? eCutMoveSelectionEvent : eUnknownEvent;
    case FourCharCode("Flip"):
        return ParseOnDocumentOrLayer(descriptor, eFlipCanvasEvent, eTransformFlipSelectionEvent);
    case FourCharCode("Rtte"):
        return ParseOnDocumentOrLayer(descriptor, eRotateCanvasEvent, eTransformRotateSelectionEvent);
    case FourCharCode("Trnf"):
        return ParseTransform(descriptor);
    // The three loads differ in the key that holds the selection: 'T   ' for add, 'From' for
    // subtract and 'With' for intersect.
    case FourCharCode("Add "):
        return ParseLoad(descriptor, kTo, eLoadAddSelectionEvent);
    case FourCharCode("Sbtr"):
        return ParseLoad(descriptor, FourCharCode("From"), eLoadSubtractSelectionEvent);
    case FourCharCode("Intr"):
        return ParseLoad(descriptor, FourCharCode("With"), eLoadIntersectSelectionEvent);
    case FourCharCode("Mk  "):
        // The layer test has to run last, because it withdraws the answer given by the first test.
        Branch([&] {
            if (descriptor.HasKey(FourCharCode("Nw  ")) && Reader::ReadObjectClass(descriptor, FourCharCode("Nw  ")) == kChannel)
                answer = eNewChannelEvent;
            // A channel made from a layer is a layer mask, not a new channel of the document.
            if (descriptor.HasKey(kNull) && Reader::ReadDesiredClass(descriptor, kNull) == kLayer)
                answer = eUnknownEvent;
        });
        return answer;
    // The three codes share one parse, so the answer depends on the descriptor alone and not on
    // which code arrived.
    case FourCharCode("setd"):
    case FourCharCode("AddT"):
    case FourCharCode("SbtF"):
        return ParseSet(descriptor);
    default:
        return ParseOther(static_cast<uint32_t>(hostEventID), ids);
    }
}

bool CDocumentEventsTypeParser::IsTransformScaleEvent(CPIActionDesc& descriptor)
{
    return AllKeys(descriptor, TransformScaleEventProc);
}

bool CDocumentEventsTypeParser::IsTransformRotateEvent(CPIActionDesc& descriptor)
{
    return AllKeys(descriptor, TransformRotateEventProc);
}

// Rules out the two narrower kinds first, so a pure scale or rotation is not reported as a
// combination. This is a whole test, not a key callback.
bool CDocumentEventsTypeParser::IsTransformScaleRotateEventProc(CPIActionDesc& descriptor)
{
    if (IsTransformScaleEvent(descriptor) || IsTransformRotateEvent(descriptor))
        return false;
    return AllKeys(descriptor, TransformScaleRotateEventProc);
}

// False as soon as a key outside the list appears or the object under 'T   ' turns out not to be a
// rectangle.
bool CDocumentEventsTypeParser::IsNonPerspectiveCropEvent(CPIActionDesc& descriptor)
{
    return AllKeys(descriptor, NonPerspectiveCropEventProc);
}

// The signature is fixed by AllKeys, which passes its bool flag as data.
void CDocumentEventsTypeParser::TransformScaleEventProc(CPIActionDesc&, unsigned long key, unsigned long, void* data)
{
    ClearOutside({FourCharCode("Wdth"), FourCharCode("Hght"), FourCharCode("Ofst"), FourCharCode("Pstn"), kNull, FourCharCode("FTcs")}, key, data);
}

// Has 'Angl' where the scale list has 'Wdth' and 'Hght', so a transform with both an angle and a
// size fails both tests.
void CDocumentEventsTypeParser::TransformRotateEventProc(CPIActionDesc&, unsigned long key, unsigned long, void* data)
{
    ClearOutside({FourCharCode("Angl"), FourCharCode("Ofst"), FourCharCode("Pstn"), kNull, FourCharCode("FTcs")}, key, data);
}

// Accepts the union of the scale and rotation lists.
void CDocumentEventsTypeParser::TransformScaleRotateEventProc(CPIActionDesc&, unsigned long key, unsigned long, void* data)
{
    ClearOutside({FourCharCode("Wdth"), FourCharCode("Hght"), FourCharCode("Angl"), FourCharCode("Ofst"), FourCharCode("Pstn"), kNull, FourCharCode("FTcs")},
        key, data);
}

// Unlike the transform callbacks, this one also looks at a value: 'T   ' must hold an object of
// class 'Rctn'.
void CDocumentEventsTypeParser::NonPerspectiveCropEventProc(CPIActionDesc& descriptor, unsigned long key, unsigned long, void* data)
{
    ClearOutside({FourCharCode("Wdth"), FourCharCode("Hght"), FourCharCode("Angl"), FourCharCode("Rslt"), FourCharCode("Ofst"), FourCharCode("Pstn"), kTo},
        key, data);
    if (key != kTo)
        return;
    // Caught here and not left to AllKeys, where the exception would end the enumeration and leave
    // the remaining keys unchecked.
    try
    {
        if (Reader::ReadObjectClass(descriptor, kTo) != FourCharCode("Rctn"))
            *static_cast<bool*>(data) = false;
    }
    catch (Common::CException const&)
    {
        // A rectangle that cannot be read leaves the verdict as it was.
    }
}

} // namespace ORV::Core::Events
