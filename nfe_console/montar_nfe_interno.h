#pragma once
// Shared state of one build of the NF-e document (see montar_nfe.h): the queries read for the
// whole note and the figures carried from the items to the note-level groups.
#include "nfe_console/montar_nfe.h"
#include "nfe_model/nfe.h"
#include "platform/db/dataset.h"

#include <QString>
#include <memory>

namespace zel::nfe_console {

using zel::db::DataSet;

struct MontagemNFe {
    int Identificador = 0;
    OpcoesMontarNFe Opcoes;

    std::unique_ptr<DataSet> N;   // note + CFOP + party
    std::unique_ptr<DataSet> P;   // NF parameters
    std::unique_ptr<DataSet> E;   // company
    std::unique_ptr<DataSet> R;   // referenced documents
    std::unique_ptr<DataSet> I;   // items
    std::unique_ptr<DataSet> T;   // tax parameters

    // Approximate taxes of the current item (IBPT figures).
    double FederalItem = 0, EstadualItem = 0, MunicipalItem = 0;
    // Simples Nacional credit of the last item that carries one.
    double AliquotaCreditoSN = 0, ValorCreditoSN = 0;
    // Approximate taxes of the whole note (0 unless read for the totals).
    double FederalNota = 0, EstadualNota = 0, MunicipalNota = 0;

    void Abrir();
    void Preencher(TNFe& NFe);

    void PreencherIdentificacao(TNFe& NFe);
    void PreencherReferencias(TNFe& NFe);
    void PreencherEmitente(TNFe& NFe);
    void PreencherDestinatario(TNFe& NFe);
    void PreencherLocais(TNFe& NFe);
    void PreencherItens(TNFe& NFe);
    void PreencherProduto(TDetCollectionItem& Det);
    void PreencherImpostos(TNFe& NFe, TDetCollectionItem& Det);
    void PreencherTotais(TNFe& NFe);
    void PreencherTransporte(TNFe& NFe);
    void PreencherCobranca(TNFe& NFe);
    void PreencherInformacoesAdicionais(TNFe& NFe);

    // The interstate sharing (DIFAL) condition of the note.
    bool CondicaoDifal() const;
};

// Column readers: a missing column or a NULL reads as empty / zero.
QString Texto(const DataSet& d, const char* campo);
int Inteiro(const DataSet& d, const char* campo);
double Real(const DataSet& d, const char* campo);
QDateTime DataHora(const DataSet& d, const char* campo);
bool Sim(const DataSet& d, const char* campo);   // whole text "S"
// A monetary, quantity or rate value in the model's four-place money type: a DECIMAL(15,4)
// column's value exactly (the double it arrives as reads back to the same four places).
Currency Valor4(const DataSet& d, const char* campo);
// "0.00" in the Brazilian format (comma, no thousands separator).
QString Formatar2(double v);

} // namespace zel::nfe_console
