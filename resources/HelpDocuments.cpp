/*
 * Keeps the adult options' help as HTML text inside the program and hands it out by help file
 * name. FindHelpDocument cuts the folder off the name it is given, then goes through
 * kHelpDocuments and compares names with SameName. The pointer it returns leads straight to the
 * static text, so callers must not free it and may keep it while the program runs. Another help
 * file needs its text and one row in the table.
 */
#include "resources/HelpDocuments.h"

#include <cctype>

namespace resources {

namespace {

// The adult options' help: what each page and button does, in the words the sheet shows. Only
// the rich text a plain text browser shows (headings, paragraphs, lists, bold).
constexpr char kAdultHelp[] = R"(<html><head><title>Harrowmere Mysteries Help</title></head><body>
<h1>Adult Options</h1>
<p>The adult options let a grown-up set how the game plays for the children. To open them,
press <b>Ctrl+Alt+A</b> while the game shows the island or an activity. The game goes dark
while the options are open and waits where it was.</p>

<h2>The buttons under the pages</h2>
<ul>
<li><b>Play</b> keeps your changes and takes you back to the game where you left it.</li>
<li><b>About</b> shows who made the game.</li>
<li><b>Help</b> shows this page.</li>
<li><b>Quit</b> keeps your changes and ends the game.</li>
</ul>
<p>Pressing <b>Esc</b> or closing the window also ends the game. The changes on the page
shown are then not kept; changes on pages you left before are.</p>

<h2>Preferences</h2>
<ul>
<li><b>Sound Volume</b>: <b>Use System Volume</b> plays the game as loud as the computer is
set; <b>User Volume</b> gives the game a volume of its own, set with the slider.</li>
<li><b>Recording</b>: <b>Allow Recording</b> lets the children record their own sounds.</li>
<li><b>Save Work</b>: <b>Allow Saving</b> lets the children save their air shows, rebuses and
stadium set-ups and open them again.</li>
<li><b>Resolution Switching</b>: <b>Switch to 640x480 (if possible)</b> lets the game change
the screen's size while it plays. The change takes effect the next time the game starts.</li>
<li><b>Tool Tips</b>: <b>Enable Tool Tips</b> shows a few words beside a button that the mouse
rests on.</li>
<li><b>Printing</b>: <b>Enable Printing</b> lets the children print their work.</li>
<li><b>Challenge Folder</b>: <b>Set...</b> chooses the folder where the rebus challenges are
saved and found.</li>
<li><b>Gamma Correction</b>: the slider makes the pictures lighter (to the right) or darker (to
the left). The change takes effect the next time the game starts.</li>
</ul>

<h2>Grow Slides</h2>
<p>Choose a child under <b>Settings For:</b>; the settings below are that child's.</p>
<ul>
<li><b>Allow user access to Grow Slide</b> lets the child choose the level of each activity.</li>
<li><b>Remember progress from session to session</b> starts each activity where the child
stopped last time.</li>
<li>The slider of each activity sets the level the child plays. <b>Topics...</b> shows what
each level is about, so that you can choose a level by its topic. Choosing a new level starts
that activity's problems over for the child.</li>
<li><b>Apply Settings To All Users</b> gives every child the settings shown.</li>
</ul>

<h2>Users</h2>
<ul>
<li><b>Add User</b> adds a child; <b>Rename</b> and <b>Delete</b> change or remove the child
chosen in the list. Deleting a child also deletes the child's saved works.</li>
<li><b>Allow new users to add themselves</b> lets a child who is not in the list join when the
game starts.</li>
</ul>
<p>Changes on this page take effect at once, whichever way you leave the options.</p>
</body></html>
)";

// The file name is kept without a folder: the search strips folders from the name asked for, so an
// entry with a slash in it could not match.
struct Entry {
    const char *fileName;
    const char *document;
};

const Entry kHelpDocuments[] = {
    {"harrow4.hlp", kAdultHelp},
};

// The lengths are compared first, so the loop can use one index for both names without running
// past the end of the shorter.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is defined only for unsigned char values and EOF; without the cast a byte
        // above 127 could arrive as a negative number.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

const char *FindHelpDocument(std::string_view fileName) {
    // Finds the last separator of either kind, so "C:\HELP\HARROW4.HLP" is cut after position 7
    // and leaves "HARROW4.HLP".
    const size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        // Only this function's own view moves; the caller's text is untouched. A name that ends in
        // a slash becomes empty and matches no entry.
        fileName.remove_prefix(slash + 1);
    }
    for (const Entry &entry : kHelpDocuments) {
        if (SameName(entry.fileName, fileName)) {
            return entry.document;
        }
    }
    return nullptr;
}

} // namespace resources
