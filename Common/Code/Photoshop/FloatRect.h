#pragma once

// A rectangle in pixels of a document, as the layer, selection and canvas queries give bounds.
struct FloatRect
{
    double top;
    double left;
    double bottom;
    double right;
};
