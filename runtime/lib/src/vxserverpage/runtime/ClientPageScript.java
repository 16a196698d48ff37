package vxserverpage.runtime;

import java.util.List;
import java.util.Map;

/**
 * The client side of a page: the script object {@code vxPage} that the body prologue defines
 * and the body epilogue completes. It carries the signed page state into every form of the
 * page, posts the control that the user pressed ({@code vxPage.ButtonPress(name)}, which the
 * rewritten buttons call, with the form of the control of that name, else the page's first form;
 * a caller that knows its form passes it second), gives client script the variables it may read
 * ({@code vxPage.variables}) and posts back those it may write and changed, and shows the
 * errors in an alert when the page says so ({@code vxPage.OnLoad()}, which the BODY's OnLoad
 * calls). Every value is written as an escaped JavaScript string.
 */
public final class ClientPageScript {
    private static final String METHODS = """
              ButtonPress: function (name, form) {
                if (!form) {
                  var named = document.getElementsByName(name);
                  form = named.length > 0 && named[0].form ? named[0].form : document.forms[0];
                }
                if (!form) {
                  form = document.createElement("form");
                  form.method = "post";
                  form.action = window.location.href;
                  document.body.appendChild(form);
                }
                this.hidden(form, "%1$s", name);
                this.hidden(form, "%2$s", this.state);
                for (var i = 0; i < this.writable.length; i++) {
                  var variable = this.writable[i];
                  if (String(this.variables[variable]) !== String(this.sent[variable])) {
                    this.hidden(form, variable, String(this.variables[variable]));
                  }
                }
                HTMLFormElement.prototype.submit.call(form);
              },
              OnLoad: function () {
                if (this.errors.length > 0) window.alert(this.errors.join("\\n"));
              },
              attachState: function () {
                for (var i = 0; i < document.forms.length; i++) this.hidden(document.forms[i], "%2$s", this.state);
              },
              hidden: function (form, name, value) {
                var inputs = form.querySelectorAll("input[data-vxpage]");
                for (var i = 0; i < inputs.length; i++) {
                  if (inputs[i].name === name) {
                    inputs[i].value = value;
                    return;
                  }
                }
                var input = document.createElement("input");
                input.type = "hidden";
                input.name = name;
                input.value = value;
                input.setAttribute("data-vxpage", "");
                form.appendChild(input);
              }
            """;

    /** The methods as every page writes them: made once, not on each request. */
    private static final String METHODS_TEXT =
            String.format(METHODS, ServerEventModel.ACTION_PARAMETER, ServerEventModel.STATE_PARAMETER).replace("\n", "\r\n");

    private ClientPageScript() {
    }

    /**
     * The SCRIPT element of the body prologue.
     *
     * @param stateToken the signed page state
     * @param variables the variables client script may read, by name, as text
     * @param writable the names of those it may also write
     */
    public static String prologue(String stateToken, Map<String, String> variables, List<String> writable) {
        StringBuilder out = new StringBuilder(METHODS_TEXT.length() + stateToken.length() + 256);
        out.append("<script>\r\nvar vxPage = {\r\n");
        out.append("  state: \"").append(Escaping.forJavaScriptString(stateToken)).append("\",\r\n");
        out.append("  variables: {");
        boolean first = true;
        for (Map.Entry<String, String> variable : variables.entrySet()) {
            out.append(first ? "" : ", ").append(string(variable.getKey())).append(": ").append(string(variable.getValue()));
            first = false;
        }
        out.append("},\r\n  writable: [");
        for (int i = 0; i < writable.size(); i++) out.append(i > 0 ? ", " : "").append(string(writable.get(i)));
        out.append("],\r\n  errors: [],\r\n");
        out.append(METHODS_TEXT);
        out.append("};\r\nvxPage.sent = Object.assign({}, vxPage.variables);\r\n</script>\r\n");
        return out.toString();
    }

    /** The SCRIPT element of the body epilogue: the alert's errors, and the page state put into every form. */
    public static String epilogue(List<String> alertErrors) {
        StringBuilder out = new StringBuilder("<script>\r\nvxPage.errors = [");
        for (int i = 0; i < alertErrors.size(); i++) out.append(i > 0 ? ", " : "").append(string(alertErrors.get(i)));
        return out.append("];\r\nvxPage.attachState();\r\n</script>\r\n").toString();
    }

    private static String string(String value) {
        return "\"" + Escaping.forJavaScriptString(value) + "\"";
    }
}
