#pragma once
// The error histogram: one bar per position of the teaching order, as high as its error value,
// labelled with the characters once a run has stopped.

#include <QString>
#include <array>

QT_BEGIN_NAMESPACE
class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;
class QValueAxis;
QT_END_NAMESPACE

namespace morse {

/// The chart shown in the histogram panel: one lime bar series of 40 bars at X = 0..39 on a
/// bottom axis from -1 to 40, a left axis from 0 to 1.1, no legend, no value marks. Built once;
/// later calls only change the bars that moved and the labels when they differ, so the refresh
/// on every tick of the answer clock stays cheap.
class ErrorHistogram {
public:
    static constexpr int Bars = 40;
    static constexpr double BottomMin = -1;
    static constexpr double BottomMax = 40;
    static constexpr double LeftMin = 0;
    static constexpr double LeftMax = 1.1;
    /// The chart's title: kept on the view (window title and accessible name), not drawn.
    static constexpr const char* Title = "Error Histogram";

    /// Builds the chart into `view`, which owns every chart object from then on; the chart
    /// the view was created with is deleted.
    explicit ErrorHistogram(QChartView& view);
    ErrorHistogram(const ErrorHistogram&) = delete;
    ErrorHistogram& operator=(const ErrorHistogram&) = delete;

    /// Sets bar i (0..39) to values[i + 1]: the error values are indexed by position 1..40.
    void SetValues(const std::array<double, Bars + 1>& values);

    /// Labels the bars with the characters of `labels` in order, one each; an empty text
    /// removes every label. The characters must be distinct, as in every teaching order.
    void SetLabels(const QString& labels);

    /// The text under each bar, in bar order (none while unlabelled).
    [[nodiscard]] QString Labels() const { return labels_; }
    /// Height of bar `index` (0..39).
    [[nodiscard]] double Value(int index) const;

    [[nodiscard]] QChart* Chart() const { return chart_; }
    [[nodiscard]] QBarSeries* Series() const { return series_; }
    [[nodiscard]] QBarSet* Set() const { return set_; }
    [[nodiscard]] QCategoryAxis* BottomAxis() const { return bottom_; }
    [[nodiscard]] QValueAxis* LeftAxis() const { return left_; }

private:
    QChart* chart_ = nullptr;
    QBarSeries* series_ = nullptr;
    QBarSet* set_ = nullptr;
    QCategoryAxis* bottom_ = nullptr;
    QValueAxis* left_ = nullptr;
    QString labels_;
};

} // namespace morse
