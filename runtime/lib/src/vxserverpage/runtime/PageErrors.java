package vxserverpage.runtime;

import java.io.IOException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The errors reported during one request, in order, and how they are written into the page:
 * as a list in the page (each error once, however often the page asks) and as the texts of the
 * browser alert.
 */
public final class PageErrors {
    private final List<PageError> errors = new ArrayList<>();
    private int shownInPage;

    public void add(PageError error) {
        errors.add(error);
    }

    public List<PageError> all() {
        return Collections.unmodifiableList(errors);
    }

    public boolean isEmpty() {
        return errors.isEmpty();
    }

    /** Writes the errors not yet written into the page as a list, escaped; nothing when there are none. */
    public void writeUnshownAsHtml(Appendable out) throws IOException {
        if (shownInPage == errors.size()) return;
        out.append("<div class=\"vxErrors\" role=\"alert\"><ul>");
        for (PageError error : errors.subList(shownInPage, errors.size())) {
            out.append("<li>").append(Escaping.forHtmlText(error.text())).append("</li>");
        }
        out.append("</ul></div>\r\n");
        shownInPage = errors.size();
    }
}
