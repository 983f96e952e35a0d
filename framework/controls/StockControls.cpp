/*
 * Calls each control family's own installer in turn; XButton's also covers push buttons, check
 * boxes and radio buttons, which therefore have no call of their own here.
 */
#include "framework/controls/StockControls.h"

#include "framework/controls/XButton.h"
#include "framework/controls/XRepeaterButton.h"
#include "framework/controls/XScrollBar.h"
#include "framework/controls/XSlider.h"
#include "framework/controls/XStaticText.h"
#include "framework/controls/XStringListBox.h"
#include "framework/movie/XMoviePane.h"

void InstallStockControlClasses() {
    XButton::InstallStockClasses();
    XRepeaterButton::InstallStockClasses();
    XSlider::InstallStockClasses();
    XScrollBar::InstallStockClasses();
    XStringListBox::InstallStockClasses();
    XStaticText::InstallStockClasses();
    XMoviePane::InstallStockClasses();
}
