package vxserverpage.runtime;

import java.util.Objects;

/**
 * Base of the runtime form controls. The generated page reads {@code visible} and
 * {@code enabled} around the control's tag and calls the attribute methods inside it; the event
 * model reads the posted value, fires the control's events and moves its value to and from what
 * it is bound to. Every method that prints into the page returns text that is safe where the
 * rewritten tag prints it.
 */
public abstract class VXControlClass implements IControl {
    /** The page, to which the binding methods report their errors. */
    protected IPageHost _host;
    /** Set by the constructor of a bound control class. */
    protected boolean bIsBound;
    /** Whether the tag is written at all; kept in the page state. */
    public boolean visible = true;
    /** Whether the browser may change the control; a disabled control's posted value is ignored. Kept in the page state. */
    public boolean enabled = true;

    protected VXDocumentClass vxDocument;
    protected VXSessionClass vxSession;
    protected VXServerClass vxServer;

    private final String name;
    private ControlEventHandlers handlers;

    protected VXControlClass(IPageHost host, String name) {
        this._host = host;
        this.name = name == null ? "" : name;
    }

    public String getName() {
        return name;
    }

    /** Hands the control the request's document, session and server objects. */
    public void initComVariable(VXDocumentClass vxDocument, VXSessionClass vxSession, VXServerClass vxServer) {
        this.vxDocument = vxDocument;
        this.vxSession = vxSession;
        this.vxServer = vxServer;
    }

    /** The bare DISABLED attribute of a disabled control, else nothing. */
    public String getDisabledAttribute() {
        return enabled ? "" : "DISABLED";
    }

    /** Copies the bound value into the control; the generated class of a bound control overrides it. */
    public void getBindValue() {
    }

    /** Copies the control's value to what it is bound to; the generated class of a bound control overrides it. */
    public void setBindValue() {
    }

    public boolean isBound() {
        return bIsBound;
    }

    @Override
    public void initialize() {
    }

    @Override
    public void save() {
    }

    // ---- What the event model uses.

    /** The control's value: a String, a Boolean for a checkbox, null for a control without one. */
    public abstract Object getControlValue();

    public abstract void setControlValue(Object value);

    /** The value as text for the page state; null for a control whose value does not travel there. */
    public abstract String getValueAsText();

    /** Takes the value back from its text in the page state. */
    public abstract void setValueFromText(String text);

    /** Whether a post-back sets the control's value (fields do; buttons, links and static text do not). */
    public boolean takesPostedValue() {
        return false;
    }

    /** The value the request posted for the control, or null when it posted none. */
    public Object readPostedValue(PageExchange request) {
        return null;
    }

    /** Lets a front end give the control's events as callbacks instead of overridden methods. */
    public void setEventHandlers(ControlEventHandlers handlers) {
        this.handlers = handlers;
    }

    public final boolean fireValidate(Object newValue) {
        return handlers != null ? !handlers.handles("Validate") || handlers.validate(newValue) : onValidate(newValue);
    }

    public final void fireValidationError(Object newValue) {
        if (handlers != null) {
            if (handlers.handles("ValidationError")) handlers.validationError(newValue);
        } else {
            onValidationError(newValue);
        }
    }

    public final void fireItemChanged() {
        if (handlers != null) {
            if (handlers.handles("ItemChanged")) handlers.itemChanged();
        } else {
            onItemChanged();
        }
    }

    public final void fireServerAction() {
        if (handlers != null) {
            if (handlers.handles("ServerAction")) handlers.serverAction();
        } else {
            onServerAction();
        }
    }

    /** Whether the control has a ServerAction of its own (a post-back it presses then stays on the page). */
    public final boolean handlesServerAction() {
        return handlers != null ? handlers.handles("ServerAction") : overridesOwnServerAction();
    }

    /** Whether the value differs from the control's present one. */
    public boolean differsFrom(Object newValue) {
        return !Objects.equals(getControlValue(), newValue);
    }

    // ---- The control's own event methods, which generated control classes override.

    protected boolean onValidate(Object newValue) {
        return true;
    }

    protected void onValidationError(Object newValue) {
    }

    protected void onItemChanged() {
    }

    protected void onServerAction() {
    }

    protected boolean overridesOwnServerAction() {
        return false;
    }

    /** Whether the control's class, or a generated class below it, declares the public method of that name and parameters. */
    protected final boolean declaresBelow(Class<?> base, String method, Class<?>... parameters) {
        try {
            return getClass().getMethod(method, parameters).getDeclaringClass() != base;
        } catch (NoSuchMethodException e) {
            return false;
        }
    }
}
