package vxserverpage.runtime;

/**
 * A page variable: a named value of the page with a Java type, an initial value, a lifetime,
 * a session name and a client access. The event model restores its value at the start of a
 * request (initial value, the session, the page state, a posted value, as runtime/README.md
 * says) and keeps it at the end; the typed subclasses give the generated page its typed
 * {@code initialize(host)} and {@code setVarValue(value)}.
 */
public class VXPageVariableClass implements IPageGeneration {
    /** Client access codes of the generated page (see {@link ClientAccess}). */
    public static final int CLIENT_NONE = 0;
    public static final int CLIENT_RO = 1;
    public static final int CLIENT_RW = 2;

    private final IPageHost host;
    private final String name;
    private final LIFETIME lifeTime;
    private final ClientAccess clientAccess;
    private final ValueType type;
    private final String sessionName;
    private Object value;

    public VXPageVariableClass(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, ValueType type,
            Object initialValue, String sessionName) {
        this.host = host;
        this.name = name == null ? "" : name;
        this.lifeTime = lifeTime == null ? LIFETIME.PAGE : lifeTime;
        this.clientAccess = ClientAccess.fromCode(clientAccess);
        this.type = type == null ? ValueType.OBJECT : type;
        this.sessionName = sessionName == null ? "" : sessionName;
        this.value = initialValue;
    }

    public String getName() {
        return name;
    }

    public LIFETIME getLifeTime() {
        return lifeTime;
    }

    public ClientAccess getClientAccess() {
        return clientAccess;
    }

    public ValueType getValueType() {
        return type;
    }

    /** The name of the session value: the session name, or the variable's name when that is empty. */
    public String getSessionKey() {
        return sessionName.isEmpty() ? name : sessionName;
    }

    /** Whether the value travels in the page state the browser carries: a page-lifetime value the browser may read, of a type with a text form. */
    public boolean travelsWithBrowser() {
        return lifeTime == LIFETIME.PAGE && clientAccess.browserMayRead() && type.hasTextForm();
    }

    public Object getValue() {
        return value;
    }

    public void setValue(Object value) {
        this.value = value;
    }

    /** The value as text, for the page state, client script and link arguments. */
    public String getValueAsText() {
        return type.format(value);
    }

    /** Nothing to do: the event model has restored the value before the page's code asks for it. */
    @Override
    public void initialize() {
    }

    /** A session variable puts its value into the user's session under its session key. */
    @Override
    public void save() {
        if (lifeTime == LIFETIME.SESSION) {
            host.getServerEventModel().keepInSession(getSessionKey(), value, "variable " + name);
        }
    }
}
