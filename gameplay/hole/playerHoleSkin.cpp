// playerHoleRealScript: the skin model (pooled per skin, loaded by its row's address),
// the cover colour of the skin, and the tornado, cleaner and saucer bodies with their
// own models.
#include "gameplay/hole/playerHoleRealScript.h"

#include "gameplay/hole/SkinModels.h"
#include "gameplay/showcase/SkinModelAddress.h"
#include "gameplay/walkers/UFOEatHolderScript.h"

#include "progress/mgrGame.h"

#include "framework/config/db.h"
#include "framework/pool/Pool.h"
#include "framework/res/ResKestle.h"
#include "framework/res/mgrDownload.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/tween/TransformTweens.h"

namespace {

constexpr const char* kTornadoModel = "fx_wind_02";
constexpr const char* kCleanerModel = "Assets/Game/res/holeDependent/xichenqi";
constexpr const char* kUFOModel = "Assets/Game/res/holeDependent/UFO";

// Id 0 means no skin and gives an empty row without asking the table, so callers test the row
// before reading its fields.
db_d::RowRef<db_d::skin_template_db> skinRow(int id) {
    return id == 0 ? db_d::RowRef<db_d::skin_template_db>{} : db::skin_template_db(std::to_string(id));
}

bool isTornadoSkin(int id) {
    auto row = skinRow(id);
    return row && row->bTornado;
}

bool isCleanerSkin(int id) {
    auto row = skinRow(id);
    return row && row->bCleaner;
}

// Takes the skin off the player's selection. A skin the selection does not hold (the
// mode-18 buff skin, the mode-26 prize pick) is left alone: clearing it would change
// nothing and only post the change again, every refresh.
void dropWornSkin(int id) {
    if (id != 0 && mgrGame::isUsingSkinId(id)) mgrGame::setUsingSkinId(0);
}

void showSkin(const kestle::Handle<kestle::GameObject>& h, bool on) {
    if (auto* o = h.get()) o->setActive(on);
}

// Loads the template at `address` and calls back with the hole (when it still exists)
// and the template, or null when the load failed (logged).
void loadTemplate(playerHoleRealScript& hole, const std::string& address,
                  std::function<void(playerHoleRealScript&, std::shared_ptr<kestle::Template>)> done) {
    // The load can outlast the hole, so the callback holds a weak handle and drops the answer when
    // the hole is gone.
    kestle::Handle<playerHoleRealScript> self(&hole);
    mgrDownload::loadRes<res::TemplateAsset>(address, "", [self, address, done = std::move(done)](std::shared_ptr<res::TemplateAsset> t) {
        auto* h = self.get();
        if (!h) return;
        if (!t || !t->get()) {
            kestle::Log::warning("playerHoleRealScript: " + address + " did not load, not shown");
            done(*h, nullptr);
            return;
        }
        done(*h, t->get());
    });
}

} // namespace

// --- the skin ------------------------------------------------------------------------------

void playerHoleRealScript::refreshUsingSkin() {
    // The selection decides: id 0 clears the model, an id already held only recolours, and a new
    // id takes a pooled model or starts a load that ends in onSkinLoaded.
    const int id = mgrGame::getUsingSkinId();
    if (id == 0) {
        cleanSkin();
        adaptHoleColorWithSkin();
        return;
    }
    // The id is recorded before the model arrives, so a refresh during the load stops here instead
    // of starting a second one.
    if (id == currUsingSkinId) {
        adaptHoleColorWithSkin();
        return;
    }
    cleanSkin();
    // Must follow cleanSkin, which sets the id to 0.
    currUsingSkinId = id;
    if (auto key = mgrGame::getSkinObjectPoolKey(id))
        if (auto pooled = Pool::Inst().getByKey<kestle::GameObject>(*key)) {
            attachSkin(*pooled, id);
            return;
        }
    auto row = skinRow(id);
    const std::string address = row ? row->prefab : std::string();
    // A missing row leaves the address empty; both cases end with no skin rather than a load that
    // cannot succeed.
    if (!row || !showcase::isSafeModelAddress(address)) {
        kestle::Log::warning("playerHoleRealScript: skin " + std::to_string(id) + " has no usable model address \"" +
                             address + "\", not shown");
        currUsingSkinId = 0; // a later refresh asks again
        adaptHoleColorWithSkin();
        return;
    }
    loadTemplate(*this, address, [id](playerHoleRealScript& h, std::shared_ptr<kestle::Template> t) { h.onSkinLoaded(id, t); });
}

void playerHoleRealScript::onSkinLoaded(int requestedId, const std::shared_ptr<kestle::Template>& t) {
    // Choosing skin 5, then 7, then 5 again can leave two loads of 5 running. The first answer
    // attaches its model and the second ends here.
    if (currUsingSkinObject && modelSkinId_ == requestedId) return; // an earlier answer to the same request
    if (!t) {
        // A failed load resets the id only while that skin is still the one asked for and no model
        // is shown; a late failure must not disturb a newer choice.
        if (currUsingSkinId == requestedId && !currUsingSkinObject) {
            currUsingSkinId = 0; // unshown; a later refresh loads again
            adaptHoleColorWithSkin();
        }
        return;
    }
    // The skin asked for since is the one the hole keeps. In mode 26 after the prize box
    // the worn skin is drawn afresh on every read, so there only the hole's own request
    // counts.
    const bool drawn = mgrGame::usingModeId == 26 || mgrGame::bMainGameEatedPrizeBox;
    const bool current = currUsingSkinId == requestedId && (drawn || mgrGame::getUsingSkinId() == requestedId);
    if (!current) {
        kestle::Log::info("playerHoleRealScript: skin " + std::to_string(requestedId) + " arrived after a change, dropped");
        adaptHoleColorWithSkin();
        return;
    }
    // Puts back any model still shown before the new one goes in. This also zeroes the id, so it
    // is set again before attachSkin, whose colouring reads it.
    cleanSkin();
    currUsingSkinId = requestedId;
    if (auto* model = t->instantiate(&gameObject())) attachSkin(*model, requestedId);
    else currUsingSkinId = 0;
}

// Serves both pooled and new models, so parent, active state, position, scale and rotation are all
// set again; a pooled model may still carry values from its last use.
void playerHoleRealScript::attachSkin(kestle::GameObject& model, int skinId) {
    model.setParent(&gameObject(), false);
    model.setActive(true);
    auto& t = model.transform();
    t.setLocalPosition(glm::vec3(0.0f));
    t.setLocalScale(glm::vec3(1.0f));
    // While the cleaner's eat check is active the model takes its world rotation, so the two face
    // the same way; otherwise it lies straight under the hole.
    auto* check = hitCheckCleanerRigidCheckObject.get();
    if (check && check->activeSelf()) t.setRotation(check->transform().rotation());
    else t.setLocalEulerAngles(glm::vec3(0.0f));
    currUsingSkinObject = kestle::Handle<kestle::GameObject>(&model);
    modelSkinId_ = skinId;
    adaptHoleColorWithSkin();
}

void playerHoleRealScript::cleanSkin() {
    // The handle and key are copied out before the fields are cleared, because putBack needs both
    // after the hole has let go of the model. The key is modelSkinId_, since currUsingSkinId may
    // already name a skin that is still loading.
    auto model = currUsingSkinObject.lock();
    currUsingSkinObject = {};
    const int key = modelSkinId_;
    modelSkinId_ = 0;
    currUsingSkinId = 0;
    // Always under the skin the model is a model of.
    skin_models::putBack(model, key);
}

// Run after every skin change, with currUsingSkinId already set: the cover tint and the visibility
// of both mode bodies depend on it.
void playerHoleRealScript::adaptHoleColorWithSkin() {
    skin_models::tintCover(holeCoverObject.get(), currUsingSkinId);
    refreshTornadoLook();
    refreshCleanerLook();
    // A cleaner skin is kept only in mode 7. Elsewhere it is taken off the selection, while the
    // model and currUsingSkinId stay until the next refresh.
    if (holeCoverObject && mgrGame::usingModeId != 7 && isCleanerSkin(currUsingSkinId)) dropWornSkin(currUsingSkinId);
}

void playerHoleRealScript::resetSkinEulerAngles() {
    if (auto* model = currUsingSkinObject.get()) model->transform().setEulerAngles(glm::vec3(0.0f));
}

// --- mode bodies ---------------------------------------------------------------------------

void playerHoleRealScript::refreshTornadoLook() {
    // With a skin worn, the tornado's own model shows only when the tornado is on and the skin is
    // not a tornado skin, which is then deselected. A tornado skin stands in for that model, so
    // the holder is hidden.
    if (currUsingSkinId != 0) {
        if (bTornado && !isTornadoSkin(currUsingSkinId)) {
            dropWornSkin(currUsingSkinId);
            showSkin(tornadoOwnSkinObject, true);
        } else {
            showSkin(tornadoOwnSkinObject, false);
        }
        return;
    }
    showSkin(tornadoOwnSkinObject, bTornado);
}

void playerHoleRealScript::refreshCleanerLook() {
    if (mgrGame::usingModeId != 7) {
        showSkin(cleanerOwnSkinObject, false);
        return;
    }
    if (currUsingSkinId != 0 && isCleanerSkin(currUsingSkinId)) {
        showSkin(cleanerOwnSkinObject, false);
    } else {
        // Does nothing for id 0, so the no-skin case can share this branch.
        dropWornSkin(currUsingSkinId);
        showSkin(cleanerOwnSkinObject, true);
    }
    alignCleanerCheck();
    adaptCleanBeibao();
}

void playerHoleRealScript::changeTornadoStatus(bool b) {
    // Set before the refresh below, which reads it. The holder can be shown while still empty; the
    // model appears in it once loaded.
    bTornado = b;
    if (b && !bLoadedTornadoOwnSkin && !bLoadingTornadoOwnSkin_) {
        // Raised before the load starts, so the callback can clear it even if it runs at once. The
        // loaded flag is set only on success, so a failed load is tried again by the next call
        // with true.
        bLoadingTornadoOwnSkin_ = true;
        loadTemplate(*this, effectAddress(kTornadoModel), [](playerHoleRealScript& h, std::shared_ptr<kestle::Template> t) {
            h.bLoadingTornadoOwnSkin_ = false;
            auto* holder = h.tornadoOwnSkinObject.get();
            if (!t || !holder || !t->instantiate(holder)) return; // a later request loads again
            h.bLoadedTornadoOwnSkin = true;
        });
    }
    refreshTornadoLook();
}

// The argument only decides whether the model is loaded; whether the body shows is worked out from
// the mode and skin in refreshCleanerLook.
void playerHoleRealScript::changeCleanerStatus(bool b) {
    if (b && !bLoadedCleanerOwnSkin && !bLoadingCleanerOwnSkin_) {
        bLoadingCleanerOwnSkin_ = true;
        loadTemplate(*this, kCleanerModel, [](playerHoleRealScript& h, std::shared_ptr<kestle::Template> t) {
            h.bLoadingCleanerOwnSkin_ = false;
            auto* holder = h.cleanerOwnSkinObject.get();
            if (!t || !holder || !t->instantiate(holder)) return;
            h.bLoadedCleanerOwnSkin = true;
            // Aligned again here because the refresh at the end of the call may have run before
            // the model existed.
            h.alignCleanerCheck();
        });
    }
    refreshCleanerLook();
}

// Records the state and loads the saucer on the first true; later calls change only the flag. The
// bob starts once the model is in place.
void playerHoleRealScript::changeUFOStatus(bool b) {
    bUFO = b;
    if (!b || bLoadedUFOOwnSkin || bLoadingUFOOwnSkin_) return;
    bLoadingUFOOwnSkin_ = true;
    loadTemplate(*this, kUFOModel, [](playerHoleRealScript& h, std::shared_ptr<kestle::Template> t) {
        h.bLoadingUFOOwnSkin_ = false;
        auto* holder = h.UFOOwnSkinObject.get();
        if (!t || !holder || !t->instantiate(holder)) return;
        h.bLoadedUFOOwnSkin = true;
        if (auto* beam = h.gameObject().getComponentInChildren<UFOEatHolderScript>(true))
            if (auto* check = h.hitCheckUFORigidCheckObject.get()) {
                // Puts the eat check on the ground straight below the beam: a beam at (2, 6, 3)
                // gives a check at (2, 0, 3).
                const glm::vec3 p = beam->transform().position();
                check->transform().setPosition({p.x, 0, p.z});
            }
        h.startUFOBob();
    });
}

void playerHoleRealScript::startUFOBob() {
    // An older bob is stopped first, so two sequences never move the same transform.
    if (seqUFOObject) seqUFOObject->kill();
    seqUFOObject.reset();
    auto* ufo = ufoObject.get();
    if (!ufo) return;
    auto& t = ufo->transform();
    // The height at the start is the low point: from 1 the saucer rises to 1.5 in one second and
    // sinks back to 1 in the next, over and over.
    const float y = t.localPosition().y;
    seqUFOObject = tween::sequence();
    seqUFOObject->append(tween::localMoveY(t, y + 0.5f, 1.0f)->setEase(tween::Ease::Linear))
        ->append(tween::localMoveY(t, y, 1.0f)->setEase(tween::Ease::Linear));
    seqUFOObject->setTarget(kestle::Handle<kestle::Object>(&t));
    seqUFOObject->setLoops(-1);
}
