// SPDX-License-Identifier: GPL-3.0-or-later
// The about box's texts, icon and OK.
#include "ui/about_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "builtin_resources.h"
#include "ui/editor_services.h"

namespace tav::ui {
namespace {

// Builds the about box and keeps it open until OK is pressed. The constructor lays out the icon
// beside the centred texts, with the button below, and connects the two clicks: OK to accept, the
// icon to a sound from the services. The reject and closeEvent overrides block the other ways of
// closing.
QPixmap ProgramIcon() {
    const res::Blob blob = res::FindResource("ICON");
    QPixmap pixmap;
    if (!blob.empty()) pixmap.loadFromData(blob.data, static_cast<uint>(blob.size));
    // Covers both a missing resource and data that does not decode, so the button always has a
    // picture.
    if (pixmap.isNull()) {
        pixmap = QPixmap(32, 32);
        pixmap.fill(QColor(0x40, 0x60, 0xA0));
    }
    return pixmap;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* owner, EditorServices& services) : QDialog(owner), services_(services) {
    setWindowTitle(QStringLiteral("About Tavrelo"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    // Created without a parent; addLayout hands it to the outer layout, which then owns it.
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* icon = new QToolButton(this);
    icon->setObjectName(ControlName(AboutControl::Icon));
    icon->setAutoRaise(true);
    const QPixmap pixmap = ProgramIcon();
    icon->setIcon(QIcon(pixmap));
    // Each side is limited to 32..64 on its own: a 16 x 16 icon is given 32 x 32, a 128 x 128 one
    // 64 x 64.
    icon->setIconSize(pixmap.size().boundedTo(QSize(64, 64)).expandedTo(QSize(32, 32)));
    icon->setToolTip(QStringLiteral("Click me"));
    top->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    top->addLayout(texts);
    auto* name = new QLabel(QStringLiteral("Tavrelo ver.3.0.4"), this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    texts->addWidget(name);
    auto* date = new QLabel(QStringLiteral("2023 / 08 / 03"), this);
    date->setAlignment(Qt::AlignCenter);
    texts->addWidget(date);
    for (const QString& line : {QStringLiteral("A piano-roll editor for sixteen-track songs."),
                                QStringLiteral("Built with Qt and PortAudio."),
                                QStringLiteral("Free software under the GNU GPL, version 3 or later.")}) {
        auto* label = new QLabel(line, this);
        label->setAlignment(Qt::AlignCenter);
        texts->addWidget(label);
    }

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(ControlName(DialogButton::Ok));
    ok->setDefault(true);
    row->addWidget(ok);
    row->addStretch(1);
    layout->addLayout(row);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The services are held by reference, so they must outlive the dialog.
    connect(icon, &QToolButton::clicked, this, [this] {
        services_.PlaySystemSound("CAT");
    });
    ok->setFocus();
}

// QDialog routes Escape here; the empty body keeps the box open, while OK goes through accept and
// is unaffected.
void AboutDialog::reject() {}

// Hiding the close button does not stop a close request from the window system, so the event is
// refused as well.
void AboutDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace tav::ui
