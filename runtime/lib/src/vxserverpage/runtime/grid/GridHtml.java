package vxserverpage.runtime.grid;

import java.io.IOException;
import java.io.Writer;
import java.util.List;
import vxserverpage.runtime.Escaping;

/**
 * A grid as the browser gets it: its rows as an HTML table, then its buttons. Every value is
 * escaped for where it stands (HTML text in a cell, an attribute in a field). An editable grid
 * writes a field per cell it may change ({@code NAME.rID.cCOLUMN}), a box per row to delete it
 * ({@code NAME.rID.delete}) and the ids of the rows it shows ({@code NAME.shown}); its buttons
 * post the command ({@code NAME.command}) through {@code vxPage.GridPress}, which posts the page's
 * form with the grid's fields in it (see {@link #PRESS_SCRIPT}).
 */
final class GridHtml {
    /**
     * The client side of a grid's buttons and of its placing, written ahead of each grid (the first defines them). The
     * grid's fields go with the form that holds the grid, else with the page's first form (as a
     * press outside a form does), copied into it, so the page's other values are posted along as
     * with any press; then the grid is pressed as a control of the page.
     */
    static final String PRESS_SCRIPT = """
            <script>
            if (!vxPage.GridPress) vxPage.GridPress = function (button) {
              var grid = button.closest("[data-vxgrid]");
              var form = grid.closest("form") || document.forms[0];
              if (!form) {
                form = document.createElement("form");
                form.method = "post";
                form.action = window.location.href;
                document.body.appendChild(form);
              }
              if (!form.contains(grid)) {
                var fields = grid.querySelectorAll("input[name]");
                for (var i = 0; i < fields.length; i++) {
                  var field = fields[i];
                  if (field.type === "checkbox" && !field.checked) continue;
                  this.hidden(form, field.name, field.value);
                }
              }
              this.hidden(form, button.name, button.value);
              this.ButtonPress(grid.getAttribute("data-vxgrid"), form);
            };
            if (!vxPage.GridPlace) vxPage.GridPlace = function (grid) {
              var objects = document.getElementsByTagName("object");
              for (var i = 0; i < objects.length; i++) {
                if (objects[i].getAttribute("name") === grid.getAttribute("data-vxgrid")) {
                  objects[i].replaceWith(grid);
                  return;
                }
              }
            };
            </script>
            """.replace("\n", "\r\n");

    private GridHtml() {
    }

    /** The grid's element when it read no rows for this request (BeforeRetrieve said no, or reading failed). */
    static void writeEmpty(Writer out, String name) throws IOException {
        out.write(PRESS_SCRIPT);
        out.write("<div class=\"vxgrid\" data-vxgrid=\"" + Escaping.forHtmlAttribute(name) + "\"></div>\r\n");
        writePlacing(out);
    }

    /**
     * The page keeps the grid's OBJECT tag where the author put it, and the grid is written at
     * the end of the body: this script, right behind the grid's element, moves the element to
     * where the OBJECT stands (so its fields belong to the OBJECT's form). Without such an OBJECT
     * it stays where it is.
     */
    private static void writePlacing(Writer out) throws IOException {
        out.write("<script>vxPage.GridPlace(document.currentScript.previousElementSibling);</script>\r\n");
    }

    static void write(Writer out, String name, List<GridColumn> columns, List<GridRow> rows, GridPosition position,
            boolean editable, boolean enabled) throws IOException {
        String grid = Escaping.forHtmlAttribute(name);
        String disabled = enabled ? "" : " disabled";
        out.write(PRESS_SCRIPT);
        out.write("<div class=\"vxgrid\" data-vxgrid=\"" + grid + "\">\r\n");
        out.write("<table class=\"vxgrid-rows\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\r\n<thead><tr>");
        for (GridColumn column : columns) out.write("<th>" + Escaping.forHtmlText(column.name()) + "</th>");
        if (editable) out.write("<th>Delete</th>");
        out.write("</tr></thead>\r\n<tbody>\r\n");
        StringBuilder shown = new StringBuilder();
        for (GridRow row : rows) {
            out.write(row.isAdded() ? "<tr class=\"vxgrid-added\">" : "<tr>");
            for (int c = 0; c < columns.size(); c++) {
                GridColumn column = columns.get(c);
                boolean field = editable && (row.isAdded() ? column.editableInNewRow() : column.editableInRow());
                String text = row.cellText(c);
                if (field) {
                    out.write("<td><input type=\"text\" name=\"" + grid + ".r" + row.id + ".c" + c + "\" value=\""
                            + Escaping.forHtmlAttribute(text) + "\"" + disabled + "></td>");
                } else {
                    out.write("<td>" + Escaping.forHtmlText(text) + "</td>");
                }
            }
            if (editable) {
                out.write("<td><input type=\"checkbox\" name=\"" + grid + ".r" + row.id + ".delete\" value=\"T\""
                        + (row.deleted ? " checked" : "") + disabled + "></td>");
                shown.append(shown.length() > 0 ? "," : "").append(row.id);
            }
            out.write("</tr>\r\n");
        }
        out.write("</tbody>\r\n</table>\r\n");
        if (editable) out.write("<input type=\"hidden\" name=\"" + grid + ".shown\" value=\"" + shown + "\">\r\n");
        out.write("<p class=\"vxgrid-pager\">");
        button(out, grid, "first", "First", !position.hasPrevious || !enabled);
        button(out, grid, "previous", "Previous", !position.hasPrevious || !enabled);
        out.write(" <span class=\"vxgrid-page\">Page " + position.pageNumber + "</span> ");
        button(out, grid, "next", "Next", position.next == null || !enabled);
        if (editable) {
            out.write(" ");
            button(out, grid, "add", "Add row", !enabled);
            button(out, grid, "save", "Save", !enabled);
            button(out, grid, "cancel", "Cancel changes", !enabled);
        }
        out.write("</p>\r\n</div>\r\n");
        writePlacing(out);
    }

    private static void button(Writer out, String grid, String command, String label, boolean disabled) throws IOException {
        out.write("<button type=\"button\" name=\"" + grid + ".command\" value=\"" + command
                + "\" onclick=\"vxPage.GridPress(this)\"" + (disabled ? " disabled" : "") + ">" + label + "</button>");
    }
}
