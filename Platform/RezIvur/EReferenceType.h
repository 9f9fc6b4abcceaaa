#pragma once

namespace RezIvur
{

// The platform's reference-file types. 5, 6, 8, 9 and 10 are types the product never produces; the
// fixed underlying type makes any int a valid value (callers may pass numbers outside the list).
enum EReferenceType : int
{
    kReferenceNone = 0,
    kReferenceGeoTIFF = 1,
    kReferenceTAB = 2,
    kReferenceRSF = 3,
    kReferenceWorldFile = 4,
    kReferenceSID = 5,
    kReferenceECW = 6,
    kReferenceERS = 7,
    kReferenceHDR = 8,
    kReferenceDOQ = 9,
    kReferenceKAP = 10
};

// File-name extensions of the reference types (lower case, dot first).
inline constexpr wchar_t REFERENCE_TIF_TAG[] = L".tif";
inline constexpr wchar_t REFERENCE_TAB_TAG[] = L".tab";
inline constexpr wchar_t REFERENCE_RSF_TAG[] = L".rsf";
inline constexpr wchar_t REFERENCE_WLD_TAG[] = L".tfw";
inline constexpr wchar_t REFERENCE_ERS_TAG[] = L".ers";
inline constexpr wchar_t REFERENCE_DOQ_TAG[] = L".doq";
inline constexpr wchar_t REFERENCE_KAP_TAG[] = L".kap";
inline constexpr wchar_t REFERENCE_SID_TAG[] = L".sid";
inline constexpr wchar_t REFERENCE_ECW_TAG[] = L".ecw";
inline constexpr wchar_t REFERENCE_HDR_TAG[] = L".hdr";

} // namespace RezIvur
