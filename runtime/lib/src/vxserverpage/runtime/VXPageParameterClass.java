package vxserverpage.runtime;

/**
 * A page parameter: a string the page takes from its caller (a request parameter of its name),
 * with a default value. A post-back without the parameter keeps the value the page had, which
 * travels in the page state.
 */
public class VXPageParameterClass implements IPageGeneration {
    private final String name;
    private final String defaultValue;
    private String value;

    public VXPageParameterClass(IPageHost host, String name, String defaultValue) {
        this.name = name == null ? "" : name;
        this.defaultValue = defaultValue == null ? "" : defaultValue;
        this.value = this.defaultValue;
    }

    public String getName() {
        return name;
    }

    public String getDefaultValue() {
        return defaultValue;
    }

    public String getValue() {
        return value;
    }

    /** Takes the value of the page's field back before the page keeps it. */
    public void setValue(String value) {
        this.value = value == null ? "" : value;
    }

    /** The value the event model restored for this request. */
    public String initialize(IPageHost host) {
        return value;
    }

    @Override
    public void initialize() {
    }

    /** Nothing to keep: the value travels in the page state, which the event model writes. */
    @Override
    public void save() {
    }
}
