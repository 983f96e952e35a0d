#pragma once
// CAdultDialog: the adult options, a tabbed sheet titled by string 2002 with its own row of
// buttons "&Play" (1, the default), "&About" (1083), "&Help" (57668) and "&Quit" (8052).
//
// Pages come in the order preferences, grow slides, users; each is one AddPage call in the
// constructor (a test may add its own before showing the sheet). A page loads its controls
// when shown and stores them when its tab is left; "&Play" and "&Quit" store the active page,
// show the restart notice (1090 resolution switch, 1091 gamma, 1092 both, compared with the
// values at entry) and end the sheet with 1 or 8052. Escape and the close box end it with 0,
// storing nothing of the active page. "&About" runs the about box; "&Help" is posted to the
// host application as a command message (CWApp's help command answers it).
//
// The buttons are placed as the system placed them, in the sheet font's dialog units: 40 x 12
// each, the first 6 units from the left and 17 above the bottom, one every 50 units. A sheet
// shown above or left of the screen's corner is moved to (1, 1).

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class CPropertyPage;
class CWPrefs;
class QPushButton;
class QTabWidget;

class CAdultDialog : public QDialog {
public:
    static constexpr int kPlay = 1;
    static constexpr int kAbout = 1083;
    static constexpr int kHelp = 57668;
    static constexpr int kQuit = 8052;
    static constexpr uint32_t kTitle = 2002;
    static constexpr uint32_t kResolutionNotice = 1090;
    static constexpr uint32_t kGammaNotice = 1091;
    static constexpr uint32_t kBothNotice = 1092;

    // `wprefs` are the program's start-up settings (not owned). `firstPage` is the tab shown
    // first.
    CAdultDialog(const QString &title, QWidget *parent, int firstPage, CWPrefs *wprefs);
    ~CAdultDialog() override;

    // Adds `page` as the next tab; the sheet owns it. Call before the sheet is shown.
    void AddPage(CPropertyPage *page);

    int DoModal() { return exec(); }

    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage *GetPage(int index) const { return pages_.at(static_cast<size_t>(index)); }
    // The page shown, or null before the sheet is.
    CPropertyPage *GetActivePage() const;
    QTabWidget *GetTabs() const { return tabs_; }
    // The button with `id` (1, 1083, 57668, 8052), or null.
    QPushButton *GetButton(int id) const;
    // The row of buttons, left to right.
    const std::vector<QPushButton *> &GetButtons() const { return buttons_; }

    virtual void OnPlay();
    virtual void OnQuit();
    virtual void OnAbout();
    virtual void OnHelp();
    // Shows the notice the changes since entry call for; its string id, 0 for none.
    uint32_t ShowRestartNotice();
    // Moves the sheet to (1, 1) at least.
    void KeepOnScreen();

protected:
    // The message box of a notice (tests record it instead).
    virtual void ShowNotice(uint32_t stringId);
    void showEvent(QShowEvent *event) override;

private:
    void OnTabChanged(int index);
    void StoreActivePage();
    void Layout();

    CWPrefs *wprefs_;
    QTabWidget *tabs_;
    std::vector<CPropertyPage *> pages_;
    std::vector<QPushButton *> buttons_;
    int32_t entryResolutionSwitch_ = 0;
    double entryGamma_ = 0.0;
    int firstPage_ = 0;
    int active_ = -1;
    int baseX_ = 6;
    int baseY_ = 13;
};
