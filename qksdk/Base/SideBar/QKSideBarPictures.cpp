/*
 * Turns a picture name into a sprite, trying the built-in resource first and otherwise making a
 * tiny one under the same name.
 */
#include "qksdk/Base/SideBar/QKSideBarPictures.h"

#include "qksdk/Tools/QKLog.h"

namespace QKSDK::Base::SideBar {

std::shared_ptr<kestle::ui::Sprite> QKSideBarPictures::Load(const std::string& name) {
    if (auto s = kestle::ui::Sprite::load("Assets/Resources/" + name)) return s;
    Tools::QKLog::logError("QKSideBar", "missing picture " + name + ", drawn as 1 x 1");
    return kestle::ui::Sprite::create(name, 1, 1);
}

} // namespace QKSDK::Base::SideBar
