/*
 * Prepares a small company and turns printed documents back into text that tests can compare.
 * SetUp seeds the state, city and company; a test then adds parties, products, invoices and items,
 * whose helpers all write through sql(), and hands a printed document to textoPdf or linhasXlsx.
 * Those two save it in the test's folder and run pdftotext and unzip, so both programs must be
 * installed. They share one counter, which keeps file names apart when a test prints several
 * times.
 */
#pragma once
// The listings' tests: a fresh company database without demo data, the company row the report
// header reads, rows written straight into the tables, and the printed document read back as the
// user would get it: PDF text (pdftotext) and the spreadsheet's rows (the sheet XML unzipped).
#include "app/app_fixture.h"
#include "base_ferramentas.h"
#include "platform/db/connection.h"
#include "platform/report/documento.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QDate>
#include <QProcess>
#include <QXmlStreamReader>

class ListagemTest : public AppDbTest {
protected:
    // The tests compare complete lists and sums and insert fixed ids, so demo rows would get in
    // the way.
    bool withDemo() const override { return false; }
    void SetUp() override
    {
        AppDbTest::SetUp();
        // A process-wide switch: with modal display off, a dialog opened by a test does not wait
        // for a user. TearDown turns it back on for the tests that follow.
        zel::ui::ExibirModal() = false;
        // Inserted from the outside in: the city refers to state 35, and the company refers to
        // city 1.
        sql("INSERT INTO estados (id, uf, nome, ibge) VALUES (35, 'SP', 'São Paulo', '35')");
        sql("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (1, 35, 'Campinas', '3509502')");
        // The name, address and 3.5 rate reappear in the expected report headers and tax forecast,
        // so a change here must be carried over there.
        sql("INSERT INTO empresa (id, razao, nome, endereco, numero, bairro, cep, id_cidade, telefone1, email, "
            "credito_icms_simples) VALUES (1, 'Metalúrgica Zelmora Ltda', 'Zelmora Metais', 'Rua das Flores', '120', "
            "'Centro', '13010-000', 1, '(19) 3232-1000', 'contato@zelmora.com.br', 3.5)");
    }
    void TearDown() override
    {
        zel::ui::ExibirModal() = true;
        AppDbTest::TearDown();
    }

    // Values are bound by position to :p0, :p1 and so on. A placeholder may be repeated in the
    // statement, as :p2 is for a party's name and company, and still takes a single list entry.
    static void sql(const QString& s, const QVariantList& v = {})
    {
        zel::db::Query q;
        q.prepare(s);
        for (int i = 0; i < v.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i), v[i]);
        q.exec();
    }

    // A party of a kind ("cliente", "fornecedor", "vendedor", "todos").
    static void pessoa(int id, const QString& nome, const QString& tipo, const QString& doc = {}, double comissao = 0)
    {
        sql("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, cnpj_cpf, "
            "rg_inscestadual, endereco1, numero1, bairro1, cep1, id_cidade1, end_nfe, perc_comissao) VALUES "
            "(:p0, :p1, 'Física', :p2, :p2, :p3, :p4, 'Av. Brasil', '55', 'Jardim', '13020-000', 1, '1', :p5)",
            {id, tipo, nome, doc, QStringLiteral("IE%1").arg(id), comissao});
    }
    static void produto(int id, const QString& codigo, const QString& nome, const QString& controlaLote = "N")
    {
        sql("INSERT INTO materia_prima (id, codigo, nome, descricao, uni_medida, PTR_NCM, PRT_PRECO_CUSTO, PRT_VALOR_VENDA, "
            "controlar_lote) VALUES (:p0, :p1, :p2, :p2, 'UN', '73181500', 2.5, 4.75, :p3)",
            {id, codigo, nome, controlaLote});
    }
    // An invoice: tpnf 0 entry, 1 exit; status A/F/D/C/I.
    static void nota(int id, const QString& numero, int participante, int tpnf, const QString& status, const QDate& emissao,
                     int vendedor = 0)
    {
        sql("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_NNF, NFE_MOD, NFE_SERIE, NFE_TPNF, NFE_STATUS, NFE_DEMI, NFE_DSAIENT, "
            "NFE_PRT_ID, NFE_VENDEDOR_PRT_ID, NFE_TPEMIS, NFE_FINNFE, NFE_DATA_REGISTRO) "
            "VALUES (:p0, :p1, '55', '1', :p2, :p3, :p4, :p4, :p5, :p6, 1, 1, :p4)",
            {id, numero, tpnf, status, emissao, participante, vendedor ? QVariant(vendedor) : QVariant()});
    }
    // An item: products value, ICMS, ICMS ST, IPI, discount.
    static void item(int id, int nota, int numero, int produto, double quantidade, double valor, double icms = 0,
                     double st = 0, double ipi = 0, double desconto = 0, int cfop = 5102)
    {
        sql("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_QCOM, NFI_VUNCOM, NFI_VPROD, "
            "NFI_ICMS_VICMS, NFI_ICMS_VICMSST, NFI_IPI_VIPI, NFI_VDESC, NFI_CFOP, NFI_PIS_VPIS, NFI_COFINS_VCOFINS) "
            "VALUES (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11, 1, 2)",
            {id, nota, numero, produto, quantidade, quantidade ? valor / quantidade : 0.0, valor, icms, st, ipi, desconto, cfop});
    }

    // --- the print as the user gets it -------------------------------------------------------------
    QString textoPdf(const zel::report::Documento& doc)
    {
        // The test's name makes the file recognisable; the counter separates several prints within
        // one test.
        const QString arquivo = dir->file(QStringLiteral("%1_%2.pdf")
                                              .arg(QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()))
                                              .arg(++arquivos));
        zel::report::salvaPdf(doc, arquivo);
        zeltest::relatorios::guardarParaVer(arquivo);
        QProcess p;
        // The -layout option keeps text placed as on the page, so neighbouring labels and values
        // stay on one line; the final dash sends the result to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Every row of the first sheet, its cells' texts left to right (numbers as the sheet stores them).
    QList<QStringList> linhasXlsx(const zel::report::Documento& doc)
    {
        const QString arquivo = dir->file(QStringLiteral("listagem%1.xlsx").arg(++arquivos));
        zel::report::salvaXlsx(doc, arquivo);
        // Extracts one part of the archive to standard output, without unpacking files to disk.
        auto unzip = [&](const QString& parte) {
            QProcess p;
            p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, parte});
            p.waitForFinished(30000);
            return p.readAllStandardOutput();
        };
        QStringList compartilhados;
        QXmlStreamReader s(unzip(QStringLiteral("xl/sharedStrings.xml")));
        while (!s.atEnd())
            if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("si"))
                compartilhados << s.readElementText(QXmlStreamReader::IncludeChildElements);
        QList<QStringList> linhas;
        QXmlStreamReader x(unzip(QStringLiteral("xl/worksheets/sheet1.xml")));
        QString tipo;
        int coluna = 0;
        // Blank cells are not written: each value goes to the column its reference ("C7") names.
        auto poe = [&](const QString& v) {
            // With one value so far and the next cell in column C (index 2), a single blank is
            // added before it. Without this, later values would slide left.
            while (linhas.last().size() < coluna)
                linhas.last() << QString();
            linhas.last() << v;
        };
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("row"))
                linhas << QStringList();
            else if (x.name() == QLatin1String("c")) {
                tipo = x.attributes().value(QLatin1String("t")).toString();
                coluna = 0;
                // Reads the letters as a base-26 number and skips the row digits: C gives 3, AA
                // gives 1 * 26 + 1 = 27. The decrement afterwards makes the index zero-based, so
                // they become 2 and 26.
                for (QChar ch : x.attributes().value(QLatin1String("r")).toString())
                    if (ch.isLetter())
                        coluna = coluna * 26 + (ch.unicode() - 'A' + 1);
                --coluna;
            } else if (x.name() == QLatin1String("v") && !linhas.isEmpty()) {
                const QString v = x.readElementText();
                // Type "s" means the value is an index into the shared strings; otherwise it is
                // taken as it stands. Text stored inside the cell itself arrives through the "is"
                // branch.
                poe(tipo == QLatin1String("s") ? compartilhados.value(v.toInt()) : v);
            } else if (x.name() == QLatin1String("is") && !linhas.isEmpty())
                poe(x.readElementText(QXmlStreamReader::IncludeChildElements));
        }
        return linhas;
    }
    // The rows of the sheet that hold `texto` in some cell.
    static QList<QStringList> com(const QList<QStringList>& linhas, const QString& texto)
    {
        QList<QStringList> r;
        for (const QStringList& l : linhas)
            if (l.contains(texto))
                r << l;
        return r;
    }
    // Belongs to the fixture object, which GoogleTest creates anew for each test, so counting
    // restarts at zero.
    int arquivos = 0;
};
