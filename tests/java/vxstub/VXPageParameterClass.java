package vxstub;

/** A page parameter: a string taken from the caller, with a default value. */
public class VXPageParameterClass implements IPageGeneration {
    public VXPageParameterClass(IPageHost host, String name, String defaultValue) {
    }

    public String initialize(IPageHost host) {
        return null;
    }

    public void setValue(String value) {
    }

    public void initialize() {
    }

    public void save() {
    }
}
