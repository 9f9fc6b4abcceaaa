#pragma once

// A suite of the stand-in editor's script runner, not of the editor: the product takes the answers
// a script queued for its next boxes and dialogs from it, and writes what its boxes show to it.
// The product acquires it when it is there and runs without it otherwise.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define kOrvellaScriptSuite "Orvella Script Suite"
#define kOrvellaScriptSuiteVersion 1

enum
{
    kOrvellaAnswerNone = 0,
    kOrvellaAnswerResult = 1, // a button code or dialog result, in value
    kOrvellaAnswerPath = 2,   // a file path, UTF-8 in text (an empty path cancels)
    kOrvellaAnswerCanvas = 3, // a click on the image of the georeference dialog: "X Y TOOL" in text,
                              // the document pixel and the tool's name, UTF-8; a drag to another
                              // document pixel: "X Y TO-X TO-Y TOOL"
    kOrvellaAnswerCell = 4,   // text typed into a cell of the georeference dialog's point table:
                              // "ROW COLUMN TEXT" in text, UTF-8
    kOrvellaAnswerWidget = 5, // a widget of the next dialog, by object name, UTF-8 in text:
                              // "NAME=TEXT" gives it the text, "NAME" alone clicks it
    kOrvellaAnswerWidgetStep = 6, // the same, played in order with the canvas clicks and cell
                                  // texts around it inside the next dialog run
    kOrvellaAnswerCellRead = 7,   // a cell of the georeference dialog's point table whose text the
                                  // product logs: "ROW COLUMN" in text, played like a cell text
    kOrvellaAnswerProgressCancel = 8, // the Cancel of the next progress dialog whose bar reaches the
                                      // percent in value (0 to 100) is clicked
    kOrvellaAnswerPicture = 9         // a PNG picture of the next dialog with its own windows, written
                                      // to the path in text (UTF-8), played like a cell text
};

typedef struct OrvellaScriptSuite1
{
    // Takes the next queued answer. A path longer than size - 1 bytes is not taken and answers
    // kOrvellaAnswerNone.
    int32_t (*TakeAnswer)(int32_t* value, char* text, int32_t size);
    // One line of what the product shows, UTF-8.
    void (*Log)(char const* line);
    // Non-zero when the run asked for the product's diagnostics (--trace).
    int32_t (*IsTracing)(void);
    // Non-zero while a person answers the boxes and dialogs (the editor's window, after its
    // script): nothing is answered from the queue then. Null in an editor that never shows windows.
    int32_t (*IsInteractive)(void);
} OrvellaScriptSuite1;

#ifdef __cplusplus
}
#endif
