package vxserverpage.runtime;

/**
 * A control's server events as callbacks, for a front end whose handlers are not methods of a
 * control class (a script page's functions). A JSP page's control classes override the
 * control's own methods instead and leave this unset.
 */
public interface ControlEventHandlers {
    /** Whether the control has a handler for this event ("Validate", "ItemChanged", "ServerAction", ...). */
    boolean handles(String event);

    /** Validate: the value posted for the control (a String, or a Boolean for a checkbox); true accepts it. */
    boolean validate(Object newValue);

    /** ValidationError: the value that Validate refused. */
    void validationError(Object newValue);

    void itemChanged();

    void serverAction();
}
