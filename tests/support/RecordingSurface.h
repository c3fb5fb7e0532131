#pragma once
// A drawing surface that records every call with the state it was made in,
// for the tests of the model's and the editors' drawings.
#include "platform/paint/DrawSurface.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

struct Call {
    char Kind; // E ellipse, R rectangle, M move, L line, T text, A arc
    int V[8] = {};
    int Brush = 0, PenWidth = 0, PenColor = 0;
    bool BrushClear = false, Dotted = false;
    SurfaceFont Font;
    std::string Text;
};

class RecordingSurface : public DrawSurface {
public:
    std::vector<Call> Calls;
    int Pixels = 0; // SetPixel calls, kept apart from the shapes

    void Rectangle(int l, int t, int r, int b) override { Add('R', {l, t, r, b}); }
    void RoundRect(int l, int t, int r, int b, int, int) override { Add('R', {l, t, r, b}); }
    void Ellipse(int l, int t, int r, int b) override { Add('E', {l, t, r, b}); }
    void MoveTo(int x, int y) override { Add('M', {x, y}); }
    void LineTo(int x, int y) override { Add('L', {x, y}); }
    void TextOut(int x, int y, const std::string& text) override {
        Add('T', {x, y});
        Calls.back().Text = text;
    }
    int TextWidth(const std::string& t) override { return 7 * int(t.size()); }
    int TextHeight(const std::string&) override { return 16; }
    void SetPixel(int, int, int) override { ++Pixels; }
    void FillRect(int, int, int, int) override {}
    void Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override {
        Add('A', {l, t, r, b, x1, y1, x2, y2});
    }

    int Count(char kind) const {
        return int(std::count_if(Calls.begin(), Calls.end(),
                                 [kind](const Call& c) { return c.Kind == kind; }));
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Call& c : Calls)
            if (c.Kind == 'T')
                out.push_back(c.Text);
        return out;
    }
    // Line segments as (from x, from y, to x, to y).
    std::vector<std::array<int, 4>> Segments() const {
        std::vector<std::array<int, 4>> out;
        int x = 0, y = 0;
        for (const Call& c : Calls)
            if (c.Kind == 'M')
                x = c.V[0], y = c.V[1];
            else if (c.Kind == 'L') {
                out.push_back({x, y, c.V[0], c.V[1]});
                x = c.V[0], y = c.V[1];
            }
        return out;
    }

private:
    void Add(char kind, std::initializer_list<int> v) {
        Call c;
        c.Kind = kind;
        std::copy(v.begin(), v.end(), c.V);
        c.Brush = BrushColor;
        c.BrushClear = BrushClear;
        c.PenWidth = PenWidth;
        c.PenColor = PenColor;
        c.Dotted = PenDotted;
        c.Font = Font;
        Calls.push_back(c);
    }
};
