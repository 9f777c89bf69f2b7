#include "stock/views/viewprogress.h"

#include <QApplication>
#include <QProgressDialog>

namespace stock {

ViewProgress::ViewProgress(QWidget* parent, int minimumDurationMs)
    : dialog_(std::make_unique<QProgressDialog>(parent)), minimumDurationMs_(minimumDurationMs)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    clock_.start();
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

void ViewProgress::update(qsizetype done)
{
    dialog_->setLabelText(counting_ ? label_.arg(done) : label_);
    // Timed from the start of the whole build, not of the stage; once shown, each new value
    // lets the dialog repaint.
    if (!dialog_->isVisible() && clock_.elapsed() >= minimumDurationMs_)
        QMetaObject::invokeMethod(dialog_.get(), "forceShow");
    dialog_->setValue(static_cast<int>(total_ > 0 ? done : done / kStride));
}

} // namespace stock
