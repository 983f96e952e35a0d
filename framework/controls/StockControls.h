#pragma once
// The stock control classes of the object registry, installed in one call: the program runs it
// before the application's start-up registers the stock classes, so every control a pane
// layout names can be read from a stream ('Butn', 'Pbtn', 'CkBx', 'Rbtn', 'RptB', 'Sldr',
// 'WBar', 'WSld', 'MBar', 'MSld', 'StLb', 'STxt', 'PxPn', and the movie panes 'MovP' and
// 'AMov'). The display layer's own stock panes ('Pane', 'LarP', 'PnDg') come with its services.

void InstallStockControlClasses();
