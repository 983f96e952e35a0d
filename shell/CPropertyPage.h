#pragma once
// CPropertyPage: one page of a tabbed sheet (CAdultDialog), built from a dialog template.
//
// The controls are made with the page; OnInitDialog runs once, when the page is first shown,
// and its base loads the controls (UpdateData(false)). Each later activation loads them again;
// leaving the page, or the sheet's own buttons, store them (UpdateData(true)). A page's values
// so live in the controls only while it is shown, as the system's property pages do.

#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/DialogTemplateData.h"

#include <QString>
#include <QWidget>

#include <map>

class CPropertyPage : public QWidget {
public:
    explicit CPropertyPage(const resources::DialogTemplate &dialog);
    ~CPropertyPage() override;

    // The tab's text: the template's caption.
    QString GetTitle() const { return QString::fromUtf8(dialog_.caption); }
    const QtDialogBuilder &GetLayout() const { return layout_; }
    bool IsInitialised() const { return initialised_; }

    // The template's size: the sheet's tabs make room for it.
    QSize sizeHint() const override { return layout_.DialogSize(); }
    QSize minimumSizeHint() const override { return layout_.DialogSize(); }

    // The sheet calls these as the page is shown and left.
    virtual bool OnSetActive();
    virtual bool OnKillActive();
    // Runs the data exchange: true stores the controls, false loads them.
    bool UpdateData(bool saveAndValidate);

    // The child control with `id`, or null.
    template <typename T> T *Control(int id) const { return QtDialogBuilder::Control<T>(this, id); }

protected:
    // The first activation; the base loads the controls.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(bool saveAndValidate);

    // Check boxes and radio groups, as the system's exchange helpers do them.
    void DDX_Check(bool saveAndValidate, int id, int32_t &value);
    // `value` is the index of the checked button from `firstId` on, -1 when none is.
    void DDX_Radio(bool saveAndValidate, int firstId, int32_t &value);

private:
    const resources::DialogTemplate &dialog_;
    QtDialogBuilder layout_;
    bool initialised_ = false;
};
