#pragma once
// CGrowPage: the adult options' "Grow Slides" page (template 1090). For the child chosen under
// "Settings For:" it shows whether the child may open the grow slides, whether progress is
// remembered, and the starting level of each activity on a grow bar (Rebus, Air Show, Clue
// Central, Stadium), each with a "Topics..." chooser. The values live in each child's store
// (CUserPrefs). Storing always writes all four levels; a Rebus, Air Show or Stadium level that
// differs from the stored one resets that activity's progress first. "Apply Settings To All
// Users" stores the shown values for the chosen child and then for every child.
//
// With a language other than American the Rebus row is hidden; its level is still loaded and
// stored. With no child chosen the page shows its first values and stores nothing for one
// child, though "Apply Settings To All Users" still writes every child. A child whose settings
// cannot be stored (its progress cannot be reset without a signed-in child) is named in a
// message, keeps its levels and progress, and the other children are stored all the same.

#include "framework/core/XString.h"
#include "shell/CPropertyPage.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CGrowBar;
class CUserPrefs;
class QComboBox;

class CGrowPage : public CPropertyPage {
public:
    // The bars and their values, in this order.
    enum Row : int32_t { kRebus = 0, kAirShow = 1, kClueCentral = 2, kStadium = 3 };

    static constexpr int kSettingsFor = 8079;
    static constexpr int kApplyAll = 8080;
    static constexpr int kAllowAccess = 8081;
    static constexpr int kRememberProgress = 8082;
    static constexpr int kRebusIcon = 8093;
    // Per row: the bar's control, its topics button, its level count and its track picture.
    static constexpr std::array<int, 4> kBarIds = {8085, 8084, 8083, 8086};
    static constexpr std::array<int, 4> kTopicsIds = {8089, 8088, 8087, 8090};
    static constexpr std::array<int32_t, 4> kLevels = {12, 20, 14, 19};
    static constexpr std::array<int32_t, 4> kTracks = {1119, 1120, 1121, 1122};
    // The topic chooser's kinds of the rows.
    static constexpr std::array<int32_t, 4> kTopicKinds = {0, 1, 2, 3};

    CGrowPage();
    ~CGrowPage() override;

    CGrowBar *GetBar(Row row) const { return bars_[static_cast<size_t>(row)]; }
    CUserPrefs *GetUserPrefs() const { return userPrefs_.get(); }

    // "Settings For:" changed: the shown values stored for the child chosen so far, then the
    // new child's shown.
    void OnSelChange();
    // "Apply Settings To All Users".
    void OnApplyAll();
    // "Topics..." of a row: the topic chooser, modal.
    void OnTopics(Row row);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;

private:
    // Stores the shown values in one child's store: the flags, then each problem activity's
    // progress reset where its level changes, then the four levels.
    void StoreValues(CUserPrefs &prefs);
    void DDX_GrowBar(bool saveAndValidate, CGrowBar *bar, int32_t &value);
    // Runs `work` for a child; a failure (a store that cannot be read or written) is added to
    // `failed` with the child's name instead of leaving the page.
    bool Guarded(const std::function<void()> &work, const XString &child, QStringList &failed);
    // One message listing the children whose settings could not be stored.
    void ShowFailures(const QStringList &failed);
    XString ChildName(int32_t index) const;

    int32_t allowAccess_ = 0;
    int32_t rememberProgress_ = 0;
    std::array<int32_t, 4> slideValues_ = {1, 1, 1, 1};
    std::unique_ptr<CUserPrefs> userPrefs_;
    std::array<CGrowBar *, 4> bars_ = {};
    QComboBox *settingsFor_ = nullptr;
};
