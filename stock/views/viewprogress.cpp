#include "stock/views/viewprogress.h"

#include <QApplication>
#include <QProgressDialog>

namespace stock {

ViewProgress::ViewProgress(QWidget* parent, int minimumDurationMs, Clock clock)
    : dialog_(std::make_unique<QProgressDialog>(parent)), clock_(std::move(clock)),
      minimumDurationMs_(minimumDurationMs)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!clock_) {
        sinceStart_.start();
        clock_ = [this] { return sinceStart_.elapsed(); };
    }
    dialog_->setWindowTitle(QStringLiteral("仓库管理"));
    // A view is built whole or not at all; there is nothing to stop halfway.
    dialog_->setCancelButton(nullptr);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(minimumDurationMs);
}

ViewProgress::~ViewProgress()
{
    dialog_.reset();
    QApplication::restoreOverrideCursor();
}

void ViewProgress::stage(const QString& label, qsizetype total)
{
    begin(label, total, false);
}

void ViewProgress::countingStage(const QString& label)
{
    begin(label, 0, true);
}

void ViewProgress::begin(const QString& label, qsizetype total, bool counting)
{
    label_ = label;
    counting_ = counting;
    total_ = total;
    dialog_->setRange(0, static_cast<int>(total));
    update(0);
}

void ViewProgress::advanceChecked(qsizetype done)
{
    if (done == total_ || clock_() - lastUpdateMs_ >= kUpdateIntervalMs)
        update(done);
}

void ViewProgress::update(qsizetype done)
{
    const qint64 now = clock_();
    lastUpdateMs_ = now;
    dialog_->setLabelText(counting_ ? label_.arg(done) : label_);
    // Timed from the start of the whole build, not of the stage; once shown, each new value
    // lets the dialog repaint and the window answer.
    if (!dialog_->isVisible() && now >= minimumDurationMs_)
        QMetaObject::invokeMethod(dialog_.get(), "forceShow");
    // A stage without a total shows a busy bar, whose value only has to change.
    dialog_->setValue(total_ > 0 ? static_cast<int>(done) : ++updates_);
}

} // namespace stock
