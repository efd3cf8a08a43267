// Triangulation: cuts a simple polygon (corners in order, 3-vectors) into triangles by
// ear clipping in the plane across one axis, and returns them as vertex indices, three
// per triangle, ready for a mesh.
//
//   Triangulation t({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});   // x-z plane, axis Y
//   auto idx = t.GetTriangles();     // {3, 0, 1, 3, 1, 2}
//
// Winding: with axis Y the corners run counter-clockwise in the x-z plane (x right,
// z up); with Z clockwise in x-y (y up); with X clockwise in y-z (z up). A polygon in the
// opposite order has no ear: GetTriangles logs "GetTriangles null" and returns nothing.
// A straight corner counts as convex, and a corner on the edge of an ear's triangle
// blocks that ear. Fewer than three corners, repeated corners or all corners on one
// line give an empty index list and a log line.
#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

enum class CompareAxle { X = 0, Y = 1, Z = 2 };

class Triangulation {
public:
    struct Node {
        int id;
        glm::vec3 vertex;
        Node* lastNode = nullptr;
        Node* nextNode = nullptr;
        Node(int id_, glm::vec3 v) : id(id_), vertex(v) {}
        Node(int id_, glm::vec3 v, Node* last, Node* next) : id(id_), vertex(v), lastNode(last), nextNode(next) {}
    };

    // The ring of corners still in the polygon; owns its nodes.
    class NodeManager {
    public:
        void Init(const std::vector<glm::vec3>& vertices);
        // Out of the list; its neighbours point at each other.
        void RemoveNode(Node* node);
        int LinkedListLength() const { return static_cast<int>(_nodeList.size()); }
        Node* FirstNode() const { return _nodeList.empty() ? nullptr : _nodeList.front(); }

    private:
        std::vector<std::unique_ptr<Node>> nodes_;
        std::vector<Node*> _nodeList;
    };

    struct SplitResult {
        std::vector<Node*> raisedVertexs;
        std::vector<Node*> concaveVertexs;
        std::vector<Node*> polygonEars;
    };

    explicit Triangulation(std::vector<glm::vec3> polygonVertexs);

    void SetCompareAxle(CompareAxle axis) { _compareAxle = axis; }
    // Three indices per triangle; nothing when the polygon cannot be cut.
    std::optional<std::vector<int>> GetTriangles();
    // One clipping step; nothing when no ear was found.
    std::optional<SplitResult> SplitPolygon();
    // p in the triangle a, b, c across the compare axis, edges and corners included.
    bool IsIn(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) const;

private:
    // The compare axis's component of u x v.
    float cross(glm::vec3 u, glm::vec3 v) const;
    // Logs and returns true for fewer than three corners, repeated or collinear corners.
    bool degenerate() const;

    CompareAxle _compareAxle = CompareAxle::Y;
    std::vector<glm::vec3> _polygonVertexs;
    std::vector<int> _vertexsSequence;
    NodeManager _nodeManager;
};
