package vxserverpage.runtime;

import java.util.ArrayList;
import java.util.List;

/**
 * A link of the page, made by its factory method with its destination and arguments. Its HREF
 * is the destination with the arguments evaluated now, in the URL's query.
 */
public class VXLinkClass extends VXControlClass {
    private record LinkArgument(String name, VXDynamicValue value) {
    }

    private final String destination;
    /** The destination as the page gave it: what a redirect argument bound to this link passes on. */
    public String value;
    private final List<LinkArgument> arguments = new ArrayList<>();

    public VXLinkClass(IPageHost host, String name, String destination) {
        super(host, name);
        this.destination = destination == null ? "" : destination;
        this.value = this.destination;
    }

    /** An argument: its name, where its value comes from (a {@link VXDynamicValue} kind) and the value or the name of its source. */
    public void addArg(String name, int kind, String value) {
        arguments.add(new LinkArgument(name == null ? "" : name, new VXDynamicValue(kind, value)));
    }

    public String getDestination() {
        return destination;
    }

    /** The destination with every argument evaluated into its query. */
    public String getHref() {
        VXArgClass evaluated = new VXArgClass();
        for (LinkArgument argument : arguments) evaluated.addArg(argument.name(), argument.value().evaluate(_host));
        return evaluated.appendTo(destination);
    }

    /** The HREF, escaped for the double-quoted attribute of the rewritten tag. */
    public String GetHREFAttribute() {
        return Escaping.forHtmlAttribute(getHref());
    }

    @Override
    public String getValueAsString() {
        return GetHREFAttribute();
    }

    @Override
    public String getValueAsHtml() {
        return Escaping.forHtmlText(getHref());
    }

    @Override
    public Object getControlValue() {
        return null;
    }

    @Override
    public void setControlValue(Object value) {
    }

    @Override
    public String getValueAsText() {
        return null;
    }

    @Override
    public void setValueFromText(String text) {
    }
}
