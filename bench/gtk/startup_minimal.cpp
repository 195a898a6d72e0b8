// The yardstick for vn's start-up: the least a gtkmm 2.4 program does to show
// an 80 x 25 cell window in the console font (DejaVu Sans Mono 12), paint
// every cell once and exit. bench/startup.sh times it against vn.
#include <gtkmm.h>

#include <string>

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

class CellArea : public Gtk::DrawingArea {
public:
    CellArea() {
        m_font = Pango::FontDescription("DejaVu Sans Mono 12");
        modify_font(m_font);
        Glib::RefPtr<Pango::Layout> probe = create_pango_layout("M");
        probe->get_pixel_size(m_cellWidth, m_cellHeight);
        set_size_request(kColumns * m_cellWidth, kRows * m_cellHeight);
    }

protected:
    bool on_expose_event(GdkEventExpose*) override {
        Glib::RefPtr<Gdk::Window> window = get_window();
        Glib::RefPtr<Gdk::GC> gc = Gdk::GC::create(window);
        Gdk::Color blue, cyan;
        blue.set_rgb(0, 0, 0x7FFF);
        cyan.set_rgb(0, 0x7FFF, 0x7FFF);
        get_colormap()->alloc_color(blue);
        get_colormap()->alloc_color(cyan);
        gc->set_foreground(blue);
        window->draw_rectangle(gc, true, 0, 0, kColumns * m_cellWidth, kRows * m_cellHeight);
        gc->set_foreground(cyan);
        std::string line(kColumns, 'x');
        for (int row = 0; row < kRows; ++row) {
            Glib::RefPtr<Pango::Layout> layout = create_pango_layout(line);
            window->draw_layout(gc, 0, row * m_cellHeight, layout);
        }
        gdk_flush();
        Gtk::Main::quit();
        return true;
    }

private:
    Pango::FontDescription m_font;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
};

} // namespace

int main(int argc, char** argv) {
    Gtk::Main kit(argc, argv);
    Gtk::Window window;
    window.set_title("startup_minimal");
    CellArea area;
    window.add(area);
    window.show_all();
    Gtk::Main::run();
    return 0;
}
