/*
 * Builds an exception whose main text is fixed, so a throw site gives only the place and the
 * details; the text comes from a static method, which needs no object and can feed the base class
 * constructor.
 */
#include "georeference/BGeoReferenceNotSupportedException.h"

namespace GeoReferenceManager
{

RezIvur::BString BGeoReferenceNotSupportedException::GetFixedMessage()
{
    return RezIvur::BString(L"The operation being performed is not supported by this reference type");
}

BGeoReferenceNotSupportedException::BGeoReferenceNotSupportedException(RezIvur::BString const& location,
                                                                       RezIvur::BString const& details)
    : RezIvur::BException(GetFixedMessage(), location, details)
{
}

BGeoReferenceNotSupportedException::~BGeoReferenceNotSupportedException() = default;

} // namespace GeoReferenceManager
