/*
 * Repeatedly cuts off one convex corner whose triangle holds no other remaining corner, until two
 * nodes are left, so n corners give n - 2 triangles. GetTriangles rejects unusable input and then
 * drives SplitPolygon, which walks the linked ring and appends to the shared index list. Both
 * change the object, so the compare axis must be set before the first cut.
 */
#include "gameplay/tilemap/Triangulation.h"

#include "platform/kestle/Log.h"

#include <algorithm>
#include <string>

void Triangulation::NodeManager::Init(const std::vector<glm::vec3>& vertices) {
    nodes_.clear();
    _nodeList.clear();
    for (size_t i = 0; i < vertices.size(); ++i) nodes_.push_back(std::make_unique<Node>(static_cast<int>(i), vertices[i]));
    const size_t n = nodes_.size();
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping at i = 0, which links
        // the first corner back to the last.
        nodes_[i]->lastNode = nodes_[(i + n - 1) % n].get();
        nodes_[i]->nextNode = nodes_[(i + 1) % n].get();
        _nodeList.push_back(nodes_[i].get());
    }
}

// Only the ring forgets the node: nodes_ still owns it, so pointers in a SplitResult stay valid
// until the next Init. A node already removed is ignored.
void Triangulation::NodeManager::RemoveNode(Node* node) {
    auto it = std::find(_nodeList.begin(), _nodeList.end(), node);
    if (it == _nodeList.end()) return;
    _nodeList.erase(it);
    node->lastNode->nextNode = node->nextNode;
    node->nextNode->lastNode = node->lastNode;
}

Triangulation::Triangulation(std::vector<glm::vec3> polygonVertexs) : _polygonVertexs(std::move(polygonVertexs)) {
    _nodeManager.Init(_polygonVertexs);
}

float Triangulation::cross(glm::vec3 u, glm::vec3 v) const {
    switch (_compareAxle) {
    case CompareAxle::X: return u.y * v.z - u.z * v.y;
    case CompareAxle::Y: return u.z * v.x - u.x * v.z;
    case CompareAxle::Z: break;
    }
    return u.x * v.y - u.y * v.x;
}

bool Triangulation::IsIn(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) const {
    const glm::vec3 u = p - a, v = p - b, w = p - c;
    // Equal signs mean p lies on the same side of all three edges. Accepting both signs makes the
    // test independent of the triangle's winding.
    const float c1 = cross(u, v), c2 = cross(v, w), c3 = cross(w, u);
    return (c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 <= 0 && c2 <= 0 && c3 <= 0);
}

bool Triangulation::degenerate() const {
    const size_t n = _polygonVertexs.size();
    if (n < 3) {
        kestle::Log::warning("GetTriangles: " + std::to_string(n) + " corners, no triangle");
        return true;
    }
    // Only the two coordinates in the plane count: the axis component is ignored.
    auto flat = [this](glm::vec3 v) {
        v[static_cast<int>(_compareAxle)] = 0;
        return v;
    };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (flat(_polygonVertexs[i]) == flat(_polygonVertexs[j])) {
                kestle::Log::warning("GetTriangles: corners " + std::to_string(i) + " and " + std::to_string(j) +
                                     " are the same point, no triangle");
                return true;
            }
    // This relies on the repeated-corner test above: two equal first corners would make d zero in
    // the plane, and every polygon would look collinear.
    const glm::vec3 o = _polygonVertexs[0], d = _polygonVertexs[1] - o;
    for (size_t i = 2; i < n; ++i)
        if (cross(d, _polygonVertexs[i] - o) != 0) return false;
    kestle::Log::warning("GetTriangles: all " + std::to_string(n) + " corners lie on one line, no triangle");
    return true;
}

std::optional<std::vector<int>> Triangulation::GetTriangles() {
    // The input is checked only while no triangle has been cut. A call after success skips the
    // loop and returns the same indices again.
    if (_vertexsSequence.empty() && degenerate()) return std::vector<int>{};
    // Every step clips one node or gives up, so this ends.
    while (_nodeManager.LinkedListLength() > 2) {
        if (!SplitPolygon()) {
            kestle::Log::warning("GetTriangles null");
            return std::nullopt;
        }
    }
    return _vertexsSequence;
}

std::optional<Triangulation::SplitResult> Triangulation::SplitPolygon() {
    SplitResult r;
    std::vector<Node*> candidates;
    Node* n = _nodeManager.FirstNode();
    for (int k = 0, left = _nodeManager.LinkedListLength(); k < left && n; ++k, n = n->nextNode) {
        const float c = cross(n->vertex - n->lastNode->vertex, n->nextNode->vertex - n->vertex);
        // A straight corner (0) counts as convex.
        (c > 0 ? r.concaveVertexs : r.raisedVertexs).push_back(n);
        candidates.push_back(n);
    }
    auto isConcave = [&r](Node* e) {
        return std::find(r.concaveVertexs.begin(), r.concaveVertexs.end(), e) != r.concaveVertexs.end();
    };
    auto blocked = [this](Node* e) {
        // The walk covers every remaining corner except the three of the ear itself. With three
        // nodes left it starts at lastNode, so nothing can block the final triangle.
        for (Node* p = e->nextNode->nextNode; p != e->lastNode; p = p->nextNode)
            if (IsIn(p->vertex, e->lastNode->vertex, e->vertex, e->nextNode->vertex)) return true;
        return false;
    };
    for (Node* e : candidates)
        if (!isConcave(e) && !blocked(e)) r.polygonEars.push_back(e);
    if (r.polygonEars.empty()) return std::nullopt;

    // Only the first ear is cut, because removing it changes its neighbours' angles and the other
    // ears must be found afresh. In a square, cutting corner 0 emits 3, 0, 1 and leaves 1, 2, 3,
    // whose first ear emits 3, 1, 2.
    Node* ear = r.polygonEars.front();
    _vertexsSequence.insert(_vertexsSequence.end(), {ear->lastNode->id, ear->id, ear->nextNode->id});
    _nodeManager.RemoveNode(ear);
    return r;
}
