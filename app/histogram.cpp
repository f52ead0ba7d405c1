#include "app/histogram.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QValueAxis>

namespace morse {

namespace {

const QColor Lime(0, 255, 0);

// The panel is only 100 pixels high: small axis texts and thin margins leave the bars room.
QFont AxisFont(const QFont& base) {
    QFont f = base;
    f.setPointSize(7);
    return f;
}

} // namespace

ErrorHistogram::ErrorHistogram(QChartView& view) {
    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setBackgroundRoundness(0);
    chart_->setPlotAreaBackgroundVisible(false);
    chart_->setMargins(QMargins(2, 2, 6, 0));
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    chart_->setAnimationOptions(QChart::NoAnimation);

    set_ = new QBarSet(QString());
    set_->setColor(Lime);
    set_->setBorderColor(Lime.darker(140));
    for (int i = 0; i < Bars; ++i)
        set_->append(1.0);
    series_ = new QBarSeries;
    series_->setLabelsVisible(false);
    series_->setBarWidth(0.6);
    series_->append(set_);
    chart_->addSeries(series_);

    // A category axis is a value axis whose labels belong to ranges: one range per bar, so
    // the bottom axis keeps its fixed -1..40 and each character sits under its own bar.
    bottom_ = new QCategoryAxis;
    bottom_->setRange(BottomMin, BottomMax);
    bottom_->setStartValue(-0.5);
    bottom_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    bottom_->setGridLineVisible(false);
    bottom_->setLabelsFont(AxisFont(view.font()));
    chart_->addAxis(bottom_, Qt::AlignBottom);
    series_->attachAxis(bottom_);

    left_ = new QValueAxis;
    left_->setRange(LeftMin, LeftMax);
    left_->setTickType(QValueAxis::TicksDynamic);
    left_->setTickAnchor(0);
    left_->setTickInterval(0.5);
    left_->setLabelFormat(QStringLiteral("%.1f"));
    left_->setLabelsFont(AxisFont(view.font()));
    chart_->addAxis(left_, Qt::AlignLeft);
    series_->attachAxis(left_);

    view.setWindowTitle(QString::fromLatin1(Title));
    view.setAccessibleName(QString::fromLatin1(Title));
    QChart* placeholder = view.chart();
    view.setChart(chart_);
    // The view gives up the chart it was built with instead of deleting it.
    if (placeholder != chart_)
        delete placeholder;
}

void ErrorHistogram::SetValues(const std::array<double, Bars + 1>& values) {
    for (int i = 0; i < Bars; ++i) {
        const double v = values[static_cast<std::size_t>(i) + 1];
        if (set_->at(i) != v)
            set_->replace(i, v);
    }
}

void ErrorHistogram::SetLabels(const QString& labels) {
    const QString wanted = labels.left(Bars);
    if (wanted == labels_)
        return;
    for (const QString& old : bottom_->categoriesLabels())
        bottom_->remove(old);
    for (qsizetype i = 0; i < wanted.size(); ++i)
        bottom_->append(wanted.mid(i, 1), static_cast<double>(i) + 0.5);
    labels_ = wanted;
}

double ErrorHistogram::Value(int index) const {
    return set_->at(index);
}

} // namespace morse
