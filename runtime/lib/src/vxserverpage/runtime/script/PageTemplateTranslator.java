package vxserverpage.runtime.script;

import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Reads a server JavaScript page (what {@code vxsp build --target js} writes) into one program.
 * The page is HTML with comment directives:
 * <ul>
 * <li>{@code <!--SERVERSCRIPT code -->}: server script, run where it stands; inside it, a
 * {@code >} that follows {@code --} and backslashes is written with one backslash more, which is
 * taken away here ({@code --\>} is {@code -->});</li>
 * <li>{@code <!--IF EXPR="expression" -->} ... {@code <!--ENDIF-->}: what stands between is sent
 * when the expression is true; they nest;</li>
 * <li>{@code <!--EVALUATE EXPR="expression" -->}: the expression's value, escaped for HTML text
 * and attributes alike.</li>
 * </ul>
 * A comment that starts with an upper-case word and holds nothing else, or the word and an
 * {@code EXPR=}, is taken as a directive: one the runtime does not know is an error, never sent
 * as it stands. Every other comment is HTML and is sent. Errors name the page, line and column.
 */
final class PageTemplateTranslator {
    private static final Pattern DIRECTIVE = Pattern.compile("<!--([A-Z]+)(?=(\\s|-->))");
    private static final Pattern EXPRESSION = Pattern.compile("\\s+EXPR\\s*=\\s*(\"|')");
    private static final Pattern ESCAPED_END = Pattern.compile("--(\\\\+)>");
    private static final String END = "-->";
    private static final Set<String> KNOWN = Set.of("SERVERSCRIPT", "IF", "ENDIF", "EVALUATE");

    private final String pageName;
    private final String page;
    private final StringBuilder program = new StringBuilder();
    private final List<Integer> sourceLines = new ArrayList<>();
    private final List<String> texts = new ArrayList<>();
    /** The lines of the page where each line begins, for turning an offset into a line and column. */
    private final int[] lineStarts;
    /** The offsets of the IF directives still open, innermost last. */
    private final List<Integer> openIfs = new ArrayList<>();

    private PageTemplateTranslator(String pageName, String page) {
        this.pageName = pageName;
        this.page = page;
        this.lineStarts = lineStarts(page);
    }

    static TranslatedPage translate(String pageName, String page) throws PageTemplateException {
        PageTemplateTranslator translator = new PageTemplateTranslator(pageName, page);
        translator.translate();
        int[] lines = translator.sourceLines.stream().mapToInt(Integer::intValue).toArray();
        return new TranslatedPage(pageName, translator.program.toString(), List.copyOf(translator.texts), lines,
                page.split("\r\n|\r|\n|\u2028|\u2029", -1));
    }

    private void translate() throws PageTemplateException {
        int position = 0;
        Matcher directive = DIRECTIVE.matcher(page);
        while (directive.find(position)) {
            int start = directive.start();
            String word = directive.group(1);
            int afterWord = directive.end();
            int end = page.indexOf(END, afterWord);
            if (!isDirective(word, afterWord, end)) {
                writeText(position, afterWord);
                position = afterWord;
                continue;
            }
            writeText(position, start);
            if (end < 0) throw error(start, "the directive <!--" + word + " has no end (-->)");
            switch (word) {
                case "SERVERSCRIPT" -> script(afterWord, end);
                case "IF" -> {
                    statement("if ((" + expression(word, start, afterWord, end) + ")) {", start);
                    openIfs.add(start);
                }
                case "ENDIF" -> {
                    if (!page.substring(afterWord, end).isBlank()) throw error(start, "<!--ENDIF--> takes nothing");
                    if (openIfs.isEmpty()) throw error(start, "<!--ENDIF--> without its <!--IF");
                    openIfs.remove(openIfs.size() - 1);
                    statement("}", start);
                }
                case "EVALUATE" -> statement("__vxEvaluate((" + expression(word, start, afterWord, end) + "));", start);
                default -> throw error(start, "unknown directive <!--" + word + ">; the directives are SERVERSCRIPT, IF, ENDIF and EVALUATE");
            }
            position = end + END.length();
        }
        writeText(position, page.length());
        if (!openIfs.isEmpty()) throw error(openIfs.get(openIfs.size() - 1), "<!--IF without its <!--ENDIF-->");
    }

    /**
     * Whether an upper-case word after "<!--" makes a directive: a word of the four directives,
     * any word followed by an EXPR, or a word that stands alone in its comment.
     */
    private boolean isDirective(String word, int afterWord, int end) {
        if (KNOWN.contains(word)) return true;
        if (EXPRESSION.matcher(page).region(afterWord, page.length()).lookingAt()) return true;
        return end >= 0 && page.substring(afterWord, end).isBlank();
    }

    /** A server script: its code as it stands, less the escape that kept its "-->" from ending it. */
    private void script(int afterWord, int end) {
        String code = ESCAPED_END.matcher(page.substring(afterWord, end))
                .replaceAll(match -> Matcher.quoteReplacement("--" + match.group(1).substring(1) + ">"));
        newLine(lineOf(afterWord));
        appendCode(code, lineOf(afterWord));
    }

    /** The expression of an IF or EVALUATE: what stands between the quotes of its EXPR (the last such quote before the end). */
    private String expression(String word, int start, int afterWord, int end) throws PageTemplateException {
        Matcher expression = EXPRESSION.matcher(page).region(afterWord, end);
        if (!expression.lookingAt()) throw error(start, "<!--" + word + " needs EXPR=\"expression\"");
        char quote = expression.group(1).charAt(0);
        int open = expression.end();
        int close = page.lastIndexOf(quote, end - 1);
        if (close < open || !page.substring(close + 1, end).isBlank()) {
            throw error(start, "the EXPR of <!--" + word + " has no closing " + quote);
        }
        String text = page.substring(open, close);
        if (text.isBlank()) throw error(start, "the EXPR of <!--" + word + " is empty");
        return text;
    }

    private void writeText(int from, int to) {
        if (to <= from) return;
        texts.add(page.substring(from, to));
        statement("__vxText(" + (texts.size() - 1) + ");", from);
    }

    /** A statement of the program's own on a line of its own, from the page's offset. */
    private void statement(String code, int offset) {
        newLine(lineOf(offset));
        appendCode(code, lineOf(offset));
    }

    private void newLine(int pageLine) {
        if (!sourceLines.isEmpty()) program.append('\n');
        sourceLines.add(pageLine);
    }

    /** Code that may span lines: each of its line breaks starts a program line of the next page line. */
    private void appendCode(String code, int pageLine) {
        int line = pageLine;
        for (int i = 0; i < code.length(); i++) {
            char c = code.charAt(i);
            program.append(c);
            boolean crlf = c == '\r' && i + 1 < code.length() && code.charAt(i + 1) == '\n';
            if (crlf) program.append(code.charAt(++i));
            if (c == '\n' || c == '\r' || c == '\u2028' || c == '\u2029') sourceLines.add(++line);
        }
    }

    private PageTemplateException error(int offset, String reason) {
        int line = lineOf(offset);
        return new PageTemplateException(pageName, line, offset - lineStarts[line - 1] + 1, null, 0, reason);
    }

    private int lineOf(int offset) {
        int low = 0;
        int high = lineStarts.length - 1;
        while (low < high) {
            int middle = (low + high + 1) >>> 1;
            if (lineStarts[middle] <= offset) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        return low + 1;
    }

    private static int[] lineStarts(String text) {
        List<Integer> starts = new ArrayList<>();
        starts.add(0);
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '\r' && i + 1 < text.length() && text.charAt(i + 1) == '\n') i++;
            if (c == '\n' || c == '\r' || c == '\u2028' || c == '\u2029') starts.add(i + 1);
        }
        return starts.stream().mapToInt(Integer::intValue).toArray();
    }
}
