package testcomponents;

/** A component whose constructor fails. */
public class Broken {
    public Broken() {
        throw new IllegalStateException("no database");
    }
}
