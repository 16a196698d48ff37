package vxstub;

/** Base of the typed page variables; the constants say what client-side code may do with the value. */
public abstract class VXPageVariableClass implements IPageGeneration {
    public static final int CLIENT_NONE = 0;
    public static final int CLIENT_RO = 1;
    public static final int CLIENT_RW = 2;

    protected VXPageVariableClass(IPageHost host, String name, LIFETIME lifeTime, int clientAccess,
            String sessionName) {
    }

    public void initialize() {
    }

    public void save() {
    }
}
