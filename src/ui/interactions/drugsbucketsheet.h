#pragma once

// The "Drugs Bucket": a dark, draggable sheet listing the drugs handed to the interaction checker, trade
// name beside active ingredient, with the rows of one ingredient framed when a result card asked for it.

#include "core/interactions/interactionchecker.h"
#include "ui/kit/modaloverlay.h"

namespace tolvanex {

class DrugsBucketSheet : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugsBucketSheet)
public:
    DrugsBucketSheet(QWidget* anyWidgetInWindow, const TradeNameToActive& drugs,
                     const QString& highlightActiveName);
    ~DrugsBucketSheet() override;

    // The sheet's height as a share of the window's: opens at 0.5, dragged between 0.3 and 0.9.
    qreal heightShare() const { return _share; }

protected:
    void layoutPanel() override;
    void paintPanel(QPainter& painter, const QRect& rect) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _handleRow = nullptr;
    qreal _share = 0.5;
    int _dragStartY = -1;
    qreal _dragStartShare = 0.5;
};

// Opens the sheet over the window of anyWidgetInWindow.
DrugsBucketSheet* showTransparentDrugModalSheet(QWidget* anyWidgetInWindow,
                                                const TradeNameToActive& tradeNameToActive,
                                                const QString& highlightActiveName = QString());

} // namespace tolvanex
