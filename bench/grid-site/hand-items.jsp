<%@ page pageEncoding="UTF-8" contentType="text/html; charset=UTF-8" isELIgnored="true"
    import="java.math.BigDecimal,java.sql.*,javax.naming.InitialContext,javax.sql.DataSource" %><%!
    // The grid benchmark's hand-written page: the grid's paged query (the rows from a key on, in
    // key order, one row more than a page to know where the next page starts) with plain JDBC on
    // the site's data source, printed as an HTML table with a form that posts the next page's key.
    private static final int PAGE_SIZE = 20;
    private static final String FIRST_PAGE =
        "SELECT \"ID\", \"NAME\", \"PLACED\", \"AMOUNT\" FROM \"PUBLIC\".\"ITEMS\" ORDER BY \"ID\" ASC FETCH FIRST 21 ROWS ONLY";
    private static final String FROM_KEY =
        "SELECT \"ID\", \"NAME\", \"PLACED\", \"AMOUNT\" FROM \"PUBLIC\".\"ITEMS\" WHERE \"ID\" >= ? ORDER BY \"ID\" ASC FETCH FIRST 21 ROWS ONLY";
    private DataSource dataSource;

    public void jspInit() {
        try {
            dataSource = (DataSource) new InitialContext().lookup("java:comp/env/jdbc/default");
        } catch (javax.naming.NamingException e) {
            throw new IllegalStateException("no jdbc/default", e);
        }
    }

    private static String html(Object value) {
        if (value == null) return "";
        String text = value instanceof BigDecimal number ? number.toPlainString() : value.toString();
        StringBuilder out = new StringBuilder(text.length() + 8);
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '&' -> out.append("&amp;");
                case '<' -> out.append("&lt;");
                case '>' -> out.append("&gt;");
                case '"' -> out.append("&quot;");
                case '\'' -> out.append("&#39;");
                default -> out.append(c);
            }
        }
        return out.toString();
    }
%><%
    String from = request.getParameter("from");
    int pageNumber = 1;
    try {
        pageNumber = Math.max(1, Integer.parseInt(request.getParameter("page")));
    } catch (NumberFormatException e) {
        // no page number posted: the first page
    }
    Object next = null;
%><!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">
<HTML>
<HEAD>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=utf-8">
<TITLE>Items</TITLE>
</HEAD>
<BODY BGCOLOR="#FFFFFF">
<H1>Items</H1>
<div class="vxgrid">
<table class="vxgrid-rows" border="1" cellspacing="0" cellpadding="3">
<thead><tr><th>ID</th><th>NAME</th><th>PLACED</th><th>AMOUNT</th></tr></thead>
<tbody>
<%
    try (Connection connection = dataSource.getConnection();
         PreparedStatement statement = connection.prepareStatement(from == null || from.isEmpty() ? FIRST_PAGE : FROM_KEY)) {
        if (from != null && !from.isEmpty()) statement.setInt(1, Integer.parseInt(from));
        try (ResultSet rows = statement.executeQuery()) {
            for (int n = 0; rows.next(); n++) {
                if (n == PAGE_SIZE) {
                    next = rows.getObject(1);
                    break;
                }
                out.write("<tr><td>" + html(rows.getObject(1)) + "</td><td>" + html(rows.getObject(2)) + "</td><td>"
                        + html(rows.getObject(3)) + "</td><td>" + html(rows.getObject(4)) + "</td></tr>\r\n");
            }
        }
    }
%></tbody>
</table>
<form method="post" action="hand-items.jsp"><p class="vxgrid-pager">
<input type="hidden" name="page" value="<%= pageNumber + 1 %>">
<input type="hidden" name="from" value="<%= html(next) %>">
<span class="vxgrid-page">Page <%= pageNumber %></span>
<button type="submit"<%= next == null ? " disabled" : "" %>>Next</button></p>
</form>
</div>
</BODY>
</HTML>
