#pragma once
// The cancel confirmation of the wizard: template 129, with "&Yes" (IDOK) and "&No" (IDCANCEL,
// the default button). Escape and the close box answer "&No".

#include <QDialog>

class CCancelDlg : public QDialog {
public:
    static constexpr int kTemplateId = 129;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    explicit CCancelDlg(QWidget *parent = nullptr);

    // IDOK for "&Yes", IDCANCEL otherwise.
    int DoModal();
};
