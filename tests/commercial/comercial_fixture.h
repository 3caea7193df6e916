#pragma once
#include "../app/app_fixture.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "platform/db/connection.h"
#include "platform/report/documento.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/dm_pesquisa_cadastro.h"
#include "stock/dm_estoque.h"

#include <QWidget>
#include <initializer_list>
#include <iostream>

// A company database with the commercial data module, a customer (10, state SP), a seller (20),
// a customer without a state (11) and three products (100 "Parafuso", 101 "Porca", 102 "Arruela").
class ComercialTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
        exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (901, 'SP', 'São Paulo', '35')");
        exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (901, 901, 'Campinas', '3509502')");
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, cnpj_cpf, "
             "endereco1, numero1, bairro1, id_cidade1, end_nfe, email1, telefone1) VALUES "
             "(10, 'cliente', 'Jurídica', 'Mercado Bom Preço', 'Mercado Bom Preço Ltda', '11.222.333/0001-81', "
             "'Rua das Flores', '120', 'Centro', 901, '1', 'compras@bompreco.com.br', '3232-1000'), "
             "(11, 'cliente', 'Física', 'Joana Sem Estado', NULL, '123.456.789-01', NULL, NULL, NULL, NULL, '1', NULL, NULL), "
             "(20, 'vendedor', 'Física', 'Carlos Vendedor', NULL, '987.654.321-00', NULL, NULL, NULL, NULL, '1', NULL, NULL)");
        produto(100, "PAR-01", "Parafuso sextavado 1/4");
        produto(101, "POR-01", "Porca sextavada 1/4");
        produto(102, "ARR-01", "Arruela lisa 1/4");
    }
    void TearDown() override
    {
        // A failing case shows the boxes it raised.
        if (HasFailure())
            std::cerr << "caixas: " << dialogs.texts().join(" | ").toStdString() << "\n";
        DestruirDMManutencaoComercial();
        DestruirDM_Estoque();
        DestruirDMPesquisaCadastro();
        AppDbTest::TearDown();
    }
    static TDMManutencaoComercial& dm() { return DMManutencaoComercial(); }
    static QVariant scalar(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }
    static void produto(int id, const QString& codigo, const QString& nome)
    {
        exec("INSERT INTO materia_prima (id, codigo, nome, uni_medida, PTR_UTILIZAR_GRADE) VALUES (:id, :c, :n, 'UN', 'N')",
             {{"id", id}, {"c", codigo}, {"n", nome}});
    }
    // An order of customer 10 with one item per quantity (items 1, 2, ... of products 100, 101,
    // ...), unit price 10; answers the order id. Item ids are order id × 100 + item number.
    static int pedido(int id, std::initializer_list<double> quantidades, const QString& tipo = QStringLiteral("A"),
                      int cliente = 10)
    {
        return pedido(id, QList<double>(quantidades), tipo, cliente);
    }
    static int pedido(int id, const QList<double>& quantidades, const QString& tipo = QStringLiteral("A"),
                      int cliente = 10)
    {
        exec("INSERT INTO VENDA (VND_ID, VND_NUMERO, VND_PRT_CLIENTE_ID, VND_FUN_ID, VND_TIPO, VND_DATA_CADASTRO, "
             "VND_CONDICIONAL, VND_TIPO_FRETE) VALUES (:id, :n, :c, 20, :t, CURDATE(), 'N', 0)",
             {{"id", id}, {"n", QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'))}, {"c", cliente}, {"t", tipo}});
        // As the program would have handed them out: later orders take the next ids and numbers.
        exec("UPDATE IDENTIFICADOR SET VALOR = GREATEST(COALESCE(VALOR, 0), :v) "
             "WHERE ID IN ('GEN_VENDA_ID', 'GEN_VENDA_NUMERO')", {{"v", id}});
        int n = 0;
        for (double q : quantidades) {
            ++n;
            exec("INSERT INTO VENDA_ITEM (VNI_ID, VNI_ITEM, VNI_VND_ID, VNI_PTR_ID, VNI_QUANTIDADE, VNI_VALOR_UNITARIO, "
                 "VNI_TOTAL_ITEM, VNI_TIPO, VNI_QUANTIDADE_FATURADA) VALUES (:i, :n, :v, :p, :q, 10, :t, :s, 0)",
                 {{"i", id * 100 + n}, {"n", n}, {"v", id}, {"p", 99 + n}, {"q", q}, {"t", q * 10}, {"s", tipo}});
            exec("UPDATE IDENTIFICADOR SET VALOR = GREATEST(COALESCE(VALOR, 0), :v) WHERE ID = 'GEN_VENDA_ITEM_ID'",
                 {{"v", id * 100 + n}});
        }
        return id;
    }
    // A note item linked to order item vni; units and factor as given (invalid QVariant: NULL).
    static void notaItem(int nfi, int vni, double qcom, const QVariant& ucom = QStringLiteral("UN"),
                         const QVariant& uconv = QStringLiteral("UN"), const QVariant& fator = QVariant())
    {
        exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_VNI_ID, NFI_QCOM, NFI_UCOM, NFI_UNIDADE_CONVERSAO, "
             "NFI_FATOR_CONVERSAO) VALUES (:id, 1, :vni, :q, :u, :c, :f)",
             {{"id", nfi}, {"vni", vni}, {"q", qcom}, {"u", ucom}, {"c", uconv}, {"f", fator}});
    }
    static QString tipoVenda(int id) { return scalar("SELECT VND_TIPO FROM VENDA WHERE VND_ID = :i", {{"i", id}}).toString(); }
    static QString tipoItem(int id) { return scalar("SELECT VNI_TIPO FROM VENDA_ITEM WHERE VNI_ID = :i", {{"i", id}}).toString(); }
    static double faturado(int id)
    {
        return scalar("SELECT VNI_QUANTIDADE_FATURADA FROM VENDA_ITEM WHERE VNI_ID = :i", {{"i", id}}).toDouble();
    }
    // Every text drawn on every page of a print, one line each.
    static QString textoDoc(const zel::report::Documento& d)
    {
        QStringList t;
        for (const auto& p : d.paginas)
            for (const auto& i : p.itens)
                if (i.tipo == zel::report::Item::Tipo::Texto)
                    t << i.texto;
        return t.join(QLatin1Char('\n'));
    }
    // With ZELMORA_SCREENSHOT_DIR set, the widget's picture is saved there (checked by eye).
    static void fotografar(QWidget& w, const QString& nome)
    {
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        w.show();
        w.grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }
};
