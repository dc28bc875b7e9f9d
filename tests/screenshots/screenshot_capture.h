#pragma once

#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <iostream>
#include <string>

namespace nodequest::screenshots {

// Lets the event loop draw and deliver for a while.
inline void Settle(int milliseconds = 150) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows the window and saves its picture as NAME.png in the folder.
inline bool Save(QWidget& widget, const std::filesystem::path& folder, const std::string& name) {
    widget.show();
    widget.raise();
    Settle();
    const std::filesystem::path path = folder / (name + ".png");
    const bool saved = widget.grab().save(QString::fromStdString(path.string()));
    std::cout << (saved ? "saved " : "could not save ") << path.string() << '\n';
    return saved;
}

}  // namespace nodequest::screenshots
