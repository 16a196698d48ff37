package vxstub;

/** The page as its runtime objects see it; the generated code passes the page class. */
public interface IPageHost {
}
