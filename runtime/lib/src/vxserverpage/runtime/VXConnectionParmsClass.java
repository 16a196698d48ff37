package vxserverpage.runtime;

/** The database connection parameters of a Tabula object (the data grid gives it behaviour). */
public class VXConnectionParmsClass {
    public VXConnectionParmsClass() {
    }
}
