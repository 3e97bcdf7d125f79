#pragma once

#include <QString>

#include <functional>

class QWidget;

// The HTML preview: the board's text converted to a page in the user data
// folder ("temp.txt", copied to "temp.html") and opened in the browser, while
// a progress window echoes the converted lines.

// Whether the last list opened was numbered; "[/list]" closes accordingly.
// The callers clear it before each preview.
extern bool NumberedListOpen;

// What a preview converts, read once when it starts.
struct PreviewRequest
{
    QString boardText;
    int dialect = 0;    // the stored dialect index (VRNews has its own forms)
    bool cbVGB = false; // the toolbar's switch: image addresses become images
};

// Runs one preview to its end. Returns at once, doing nothing, while another
// preview runs (its waits let other commands in).
void BBCodePreview(const PreviewRequest &request);
bool previewRunning();
// Ends the running preview at its next wait, when the program is quitting:
// nothing more is written and no browser opens. Nothing happens when none runs.
void cancelPreview();

// Waits while the application's events are handled; the CPU sleeps meanwhile.
void WaitMs(int ms);
// The per-line waits of the preview; switched off only by tests and benchmarks.
void setPreviewWaitsEnabled(bool on);

// The "Vizi Dezurov" toolbar is not built yet: these are the places where the
// preview reaches it. openToolbar shows it before a preview (F9 and the
// toolbar's preview button); imagesFromAddresses reads its cbVGB check box;
// setCloseEnabled greys its Close while a preview runs.
struct PreviewToolbarHooks
{
    std::function<void()> openToolbar;
    std::function<bool()> imagesFromAddresses;
    std::function<void(bool)> setCloseEnabled;
};
void setPreviewToolbarHooks(const PreviewToolbarHooks &hooks);

// F9 and the toolbar's preview button: clears NumberedListOpen, opens the
// toolbar and previews the main window's board in its dialect.
void startPreviewFromMainWindow();
