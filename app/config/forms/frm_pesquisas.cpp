/*
 * Builds the ready-made searches over banco and documentos. Callers pick results by column
 * position, so the order of the column lists is part of the contract.
 */
#include "app/config/forms/frm_pesquisas.h"


TPesquisaPadrao* CriarPesquisaBanco(QWidget* parent)
{
    ConfigPesquisa c;
    c.caption = QStringLiteral("Pesquisa bancos (tipo contas)");
    // TFrm_Sis_Parametros reads resultados 1, 2 and 3 as name, branch and number, so these
    // positions must hold. The alias a has to match the one in tabela.
    c.colunas = QStringLiteral("a.id, a.nome, a.agencia, a.numero");
    c.tabela = QStringLiteral("banco a");
    c.ordens = OrdensDescricaoCodigo(QStringLiteral("a.nome"), QStringLiteral("a.id"));
    auto* p = new TPesquisaPadrao(c, {{QStringLiteral("id"), QStringLiteral("CÓDIGO")},
                                      {QStringLiteral("nome"), QStringLiteral("BANCO")},
                                      {QStringLiteral("agencia"), QStringLiteral("AGENCIA")},
                                      {QStringLiteral("numero"), QStringLiteral("NUMERO")}},
                                  parent);
    p->setObjectName(QStringLiteral("Tfrm_pesq_banco"));
    return p;
}

TPesquisaPadrao* CriarPesquisaDocumentos(QWidget* parent)
{
    ConfigPesquisa c;
    c.caption = QStringLiteral("Pesquisa documentos");
    // The second column is what desc_retorno carries back to the caller.
    c.colunas = QStringLiteral("a.id, a.nome");
    c.tabela = QStringLiteral("documentos a");
    c.ordens = OrdensDescricaoCodigo(QStringLiteral("a.nome"), QStringLiteral("a.id"));
    auto* p = new TPesquisaPadrao(c, {{QStringLiteral("id"), QStringLiteral("CÓDIGO")},
                                      {QStringLiteral("nome"), QStringLiteral("NOME")}},
                                  parent);
    p->setObjectName(QStringLiteral("Tfrm_pesq_documentos"));
    return p;
}
