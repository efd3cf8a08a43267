// Base of the SDK toolkit's views: thin wrappers that each create one engine object
// (named after the view class, at the scene root until given a parent) with a canvas
// renderer and a rectangle transform, and expose its geometry as properties.
//
// A view refers to its object by handle: dropping the wrapper leaves the object in
// its canvas, and destroying the object (with its canvas) leaves the wrapper inert.
#pragma once
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/ui/Layout.h"
#include "platform/kestle/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <string>

namespace QKSDK::UI::View {

class QKAbstractView {
public:
    static constexpr int VERTICAL = 0;
    static constexpr int HORIZONTAL = 1;

    explicit QKAbstractView(const std::string& className);
    QKAbstractView(const QKAbstractView&) = delete;
    QKAbstractView& operator=(const QKAbstractView&) = delete;
    virtual ~QKAbstractView() = default;

    // Null once the object is destroyed.
    kestle::GameObject* gameObject() const { return gameObject_.get(); }
    kestle::ui::RectTransform& transform() const;

    bool active() const;
    void setActive(bool on);
    kestle::GameObject* parent() const;
    // Re-parents keeping the world placement (the platform's default).
    void setParent(kestle::GameObject* parent);
    void setParent(const QKAbstractView& parent) { setParent(parent.gameObject()); }

    glm::vec2 anchorMin() const { return transform().anchorMin(); }
    void setAnchorMin(glm::vec2 v) { transform().setAnchorMin(v); }
    glm::vec2 anchorMax() const { return transform().anchorMax(); }
    void setAnchorMax(glm::vec2 v) { transform().setAnchorMax(v); }
    glm::vec2 pivot() const { return transform().pivot(); }
    void setPivot(glm::vec2 v) { transform().setPivot(v); }
    glm::vec2 sizeDelta() const { return transform().sizeDelta(); }
    void setSizeDelta(glm::vec2 v) { transform().setSizeDelta(v); }
    glm::vec2 offsetMin() const { return transform().offsetMin(); }
    void setOffsetMin(glm::vec2 v) { transform().setOffsetMin(v); }
    glm::vec2 offsetMax() const { return transform().offsetMax(); }
    void setOffsetMax(glm::vec2 v) { transform().setOffsetMax(v); }
    float width() const { return sizeDelta().x; }
    void setWidth(float w) { setSizeDelta({w, sizeDelta().y}); }
    float height() const { return sizeDelta().y; }
    void setHeight(float h) { setSizeDelta({sizeDelta().x, h}); }
    glm::vec3 localPosition() const { return transform().localPosition(); }
    void setLocalPosition(glm::vec3 p) { transform().setLocalPosition(p); }

    template <class T> T* AddComponent() { return gameObject_.get() ? gameObject_->addComponent<T>() : nullptr; }

protected:
    // A content-size fitter on the object (added once) with the given fit modes.
    kestle::ui::ContentSizeFitter* addFitter(kestle::ui::FitMode horizontal, kestle::ui::FitMode vertical);
    // The component of type T on the object, added when missing.
    template <class T> T* ensure() {
        auto* o = gameObject_.get();
        if (!o) return nullptr;
        if (auto* c = o->getComponent<T>()) return c;
        return o->addComponent<T>();
    }
    kestle::Handle<kestle::GameObject> gameObject_;
};

} // namespace QKSDK::UI::View
