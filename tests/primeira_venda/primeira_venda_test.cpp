// The demo company's first sale, walked through the screens as an office worker would: a sales
// order, its note, sent to the local stand-in of the tax authority and authorised, its authorised
// XML kept, the DANFE as PDF, the note's instalments, their slips as PDF, the CNAB remittance, a
// bank return that settles one instalment, a supplier's note imported in the console and booked, and
// the month's EFD holding both notes, checked line by line against the EFD guide's rules; then two
// more purchases of the month, one from a Simples Nacional supplier and one imported with the
// supplier's sale CFOP kept, an item of it edited, both booked, and the month's EFD again. The test
// types no SQL: the demo company is the one run.sh loads, the stand-in runs on 127.0.0.1, and
// everything else is done on the screens. A failure names the step where the road breaks.
#include "primeira_venda_fixture.h"
#include "conferencia_efd.h"
#include "nota_fornecedor.h"
#include "../bank_slips/linha_fixa.h"

TEST_F(PrimeiraVendaTest, PrimeiraVendaDoPedidoAoSpedPelasTelas)
{
    TFrm_Principal& w = abrir();
    const QDate hoje = QDate::currentDate();

    // 1. Comercial → Pedido → "Novo": the demo customer and salesperson, two chairs.
    // 2. Fiscal → Nota Fiscal → "Imp. Pedido": the order becomes an open note.
    int nota = 0;
    QString numeroNota;
    TFrm_CadastroNF_NF* notas = NotaDoPedido(w, nota, numeroNota);
    ASSERT_NE(notas, nullptr) << passo.toStdString();
    zel::db::DataSet* lista = TFrm_CadastroNF_NF::Lista();
    ASSERT_EQ(lista->recordCount(), 1) << passo.toStdString() << ": " << caixas().toStdString();

    // 3. "Editar" → "Gerar Financeiro": two instalments by slip on the Itaú account.
    Passo("3. parcelas da nota");
    int parcelas = -1, porBoleto = 0, lancamentos = -1;
    QString documento;
    TfrmManutencaoNotaFiscal::ExibirFinanceiro() = [&](QDialog& d, bool receber) {
        auto* c = qobject_cast<TFrm_Caixa_Update_Conta*>(&d);
        if (!c || !receber)
            return;
        c->RG_Tipo->button(0)->click();   // "Venda"
        c->Edt_NumParcelas->setText("2");
        c->AtualizarValorParcela();
        c->Edt_Vencimento->setDate(hoje.addDays(30));
        // The demo's document type 1 is the bank slip and account 1 the Itaú one.
        c->Cb_Documento->setCurrentIndex(c->Cb_Documento->findData(1));
        c->Cb_Conta->setCurrentIndex(c->Cb_Conta->findData(1));
        c->Btn_GerarParcelasClick();
        zel::db::DataSet& geradas = *DM_Caixa().CDS_Temp_Parcelas;
        parcelas = geradas.recordCount();
        for (int i = 0; i < geradas.recordCount(); ++i)
            porBoleto += geradas.valueAt(i, "boleto").toString() == "S" ? 1 : 0;
        documento = c->Cb_Documento->currentText() + " / " + c->Cb_Conta->currentText();
        c->Btn_AbertoClick();
    };
    TFrm_CadastroNF_NF::ExibirEditor() = [&](QDialog& d) {
        auto* e = qobject_cast<TfrmManutencaoNotaFiscal*>(&d);
        if (!e)
            return;
        if (!e->Salvar(false))
            return;
        e->btnGerarFinanceiro->click();
        lancamentos = DMManutencaoFiscal().cdsLancamento->recordCount();   // the "Financeiro" page's grid
    };
    notas->btnEditar->click();
    ASSERT_EQ(parcelas, 2) << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_EQ(porBoleto, 2) << passo.toStdString() << ": " << documento.toStdString();
    ASSERT_EQ(lancamentos, 2) << passo.toStdString() << ": " << caixas().toStdString();

    // 4. "Integração NF-e": the console sends the note; the stand-in authorises it.
    Passo("4. envio e autorização (cStat 100)");
    stub->roteiroFixo(QStringLiteral("NfeAutorizacao"),
                      {zeltest::RetEnviNFeAssinc(103, QStringLiteral("Lote recebido com sucesso"),
                                                 QStringLiteral("351000000000001"))});
    zeltest::SefazStub* s = stub.get();
    stub->roteiro(QStringLiteral("NfeRetAutorizacao"), {[s](const zeltest::SefazStub::Recebido&) {
                      const auto n = s->recebidos(QStringLiteral("NfeAutorizacao")).last().notas.value(0);
                      return zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"),
                                                     QStringLiteral("351000000000001"),
                                                     {zeltest::ProtNFe(n.chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                       QStringLiteral("135260000000001"), n.digest)});
                  }});
    TfrmIntegracaoNFe* console = ConsoleDaNota(*notas, nota);
    ASSERT_NE(console, nullptr) << passo.toStdString();
    console->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << passo.toStdString() << ": " << caixas().toStdString();
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
    const auto envios = stub->recebidos(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(envios.size(), 1) << passo.toStdString();
    EXPECT_EQ(envios[0].assinaturasValidas, 1);
    ASSERT_TRUE(console->MemoDados->toPlainText().split('\n').contains("cStat: 100"))
        << passo.toStdString() << ": " << console->MemoDados->toPlainText().toStdString();
    const QString chave = envios[0].notas.value(0).chave;
    ASSERT_EQ(chave.size(), 44) << passo.toStdString();
    EXPECT_EQ(console->edtChave->text(), chave);
    notas->Filtrar();
    ASSERT_TRUE(lista->locate("NFE_ID", nota));
    EXPECT_EQ(lista->value("NFE_STATUS").toString(), "F") << passo.toStdString();

    // The authorised XML is kept the moment the authorisation arrives, whatever the file settings:
    // in the company's database and as a file under the user's data folder.
    Passo("4. XML autorizado guardado");
    const QByteArray autorizado = XMLAutorizados::NFeProc(nota);
    ASSERT_TRUE(autorizado.contains("<nfeProc")) << passo.toStdString();
    EXPECT_TRUE(autorizado.contains("<nProt>135260000000001</nProt>")) << passo.toStdString();
    EXPECT_TRUE(autorizado.contains(("Id=\"NFe" + chave).toUtf8())) << passo.toStdString();
    const QString arquivoAutorizado = XMLAutorizados::CaminhoNFeProc(chave);
    EXPECT_TRUE(arquivoAutorizado.startsWith(zel::sys::userDataDir())) << arquivoAutorizado.toStdString();
    EXPECT_EQ(ler(arquivoAutorizado), autorizado) << passo.toStdString() << ": " << arquivoAutorizado.toStdString();

    // 5. "Gerar PDF": the DANFE of the authorised XML, with its protocol; its key is printed and its
    // bar code reads back. No file has to be looked for.
    Passo("5. DANFE em PDF");
    console->edtPathPDF->setText(dir->file("pdf"));
    int escolhas = 0;
    TfrmIntegracaoNFe::EscolherArquivo() = [&escolhas](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&) {
        ++escolhas;
        return QString();
    };
    console->btnGerarPDF->click();
    EXPECT_EQ(escolhas, 0) << passo.toStdString();
    const QStringList danfes = arquivosSob(dir->file("pdf"), "*.pdf");
    ASSERT_EQ(danfes.size(), 1) << passo.toStdString();
    // No trusted list of authorities being named on the settings page, that the signer's authority
    // was not checked (the first signature check of this opening of the console tells it); then,
    // after that warning, where it went.
    ASSERT_EQ(dialogs.shown().size(), 2u) << passo.toStdString() << ": " << caixas().toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith("A autoridade certificadora do assinante não foi conferida"))
        << passo.toStdString() << ": " << caixas().toStdString();
    EXPECT_EQ(dialogs.shown()[1].text, "PDF do DANFE gerado com sucesso!\nArquivo: " + QDir::toNativeSeparators(danfes[0]))
        << passo.toStdString();
    dialogs.clear();
    QString textoDanfe = zeltest::relatorio::paginasTexto(danfes[0]).value(0);
    textoDanfe.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(textoDanfe.contains(chave)) << passo.toStdString();
    EXPECT_TRUE(textoDanfe.contains(QStringLiteral("135260000000001"))) << passo.toStdString();
    EXPECT_FALSE(textoDanfe.contains(QStringLiteral("NÃOENVIADA"))) << passo.toStdString();
    EXPECT_TRUE(zeltest::relatorio::codigosLidos(danfes[0], 1).contains(chave)) << passo.toStdString();

    // 6. "Gerar Boleto": the note's slips, saved as PDF from the preview; both bar codes read back.
    Passo("6. boletos em PDF");
    console->btnGerarBoletoClick();
    ASSERT_TRUE(dialogs.shown().empty()) << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_EQ(boletos.size(), 1) << passo.toStdString();
    const QString pdfBoletos = dir->file("boletos.pdf");
    zel::report::salvaPdf(boletos[0], pdfBoletos);
    QStringList lidos;
    for (int p = 1; p <= boletos[0].paginas.size(); ++p)
        lidos << zeltest::relatorio::codigosLidos(pdfBoletos, p);
    ASSERT_EQ(lidos.size(), 2) << passo.toStdString() << ": " << lidos.join(',').toStdString();
    for (const QString& c : lidos) {
        EXPECT_EQ(c.size(), 44) << c.toStdString();
        EXPECT_TRUE(c.startsWith("3419")) << c.toStdString();   // Itaú, in reais
    }

    // 7. Financeiro → Remessa → "Novo": both slips go in a CNAB 400 remittance.
    Passo("7. remessa CNAB");
    auto* remessas = frame<TFrm_Cadastro_Remessa>(w, Acao::AC_Caixa_Remessa, Modulo::Caixa);
    ASSERT_NE(remessas, nullptr) << passo.toStdString();
    QString arquivoRemessa;
    TFrm_Cadastro_Remessa::AoAbrirNovo() = [&](TfrmCadastrarRemessa& d) {
        if (!boleto_telas::EscolherConta(d.cbConta, 1))
            return;
        d.btnFiltrarClick();
        const int n = d.Remessa().ContasReceber->recordCount();
        for (int i = 0; i < n; ++i)
            d.grdTituloCellClick(i);
        d.btnGerarClick();
        arquivoRemessa = d.Remessa().ArquivoGerado();
    };
    remessas->Btn_NovoClick();
    // The file's place is said: the demo account names no folder, so "Remessas" in the documents.
    ASSERT_EQ(dialogs.lastText(), "Remessa gerada com sucesso!\nArquivo: " + QDir::toNativeSeparators(arquivoRemessa))
        << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_TRUE(QFile::exists(arquivoRemessa)) << passo.toStdString() << ": " << arquivoRemessa.toStdString();
    EXPECT_EQ(QFileInfo(arquivoRemessa).absolutePath(), QDir(zel::sys::userDocumentsDir()).filePath("Remessas"));
    QList<QByteArray> linhas = ler(arquivoRemessa).split('\n');
    QList<QByteArray> detalhes, multas;
    for (QByteArray& l : linhas) {
        if (l.startsWith('1'))
            detalhes << l.trimmed();
        if (l.startsWith("22"))
            multas << l.trimmed();
    }
    ASSERT_EQ(detalhes.size(), 2) << passo.toStdString();
    ASSERT_EQ(multas.size(), 2) << passo.toStdString();
    ASSERT_TRUE(linhas.value(0).startsWith("01REMESSA")) << linhas.value(0).constData();
    // The demo account's message says 1% a month: the daily interest is a thirtieth of it, the
    // same in the file and on the slip; the fine runs from the day after the due date in both.
    const vorq::TVorqBoleto& componente = vorq::ComponenteBoleto();
    ASSERT_EQ(componente.ListadeBoletos().Count(), 2) << passo.toStdString();
    for (int i = 0; i < 2; ++i) {
        const vorq::TVorqTitulo& t = componente.ListadeBoletos()[i];
        QStringList impresso;
        componente.AdicionarMensagensPadroes(t, impresso);
        const QString mensagens = impresso.join(QStringLiteral(" | "));
        const double juros = detalhes[i].mid(160, 13).toLongLong() / 100.0;
        EXPECT_NEAR(juros * 30, t.ValorDocumento / 100, 0.15) << juros << " a day on " << t.ValorDocumento;
        EXPECT_TRUE(mensagens.contains(
            QStringLiteral("Cobrar juros de R$ %1 por dia de atraso").arg(QString::number(juros, 'f', 2).replace('.', ','))))
            << mensagens.toStdString();
        const QDate multa = t.Vencimento().addDays(1);
        EXPECT_EQ(multas[i].mid(2, 8), multa.toString("ddMMyyyy").toLatin1()) << multas[i].constData();
        EXPECT_TRUE(mensagens.contains(QStringLiteral(" a partir ") + multa.toString("dd/MM/yyyy"))) << mensagens.toStdString();
    }

    // 8. Financeiro → Retorno: the bank's return settles the first instalment.
    Passo("8. retorno bancário");
    const QByteArray nosso = detalhes[0].mid(62, 8);   // the title's nosso número, as the remittance sent it
    const QByteArray carteira("109");                  // the demo account's portfolio
    const double valor = detalhes[0].mid(126, 13).toLongLong() / 100.0;
    const QString retorno = dir->file("RETORNO.RET");
    {
        using teste_cnab::LinhaFixa;
        const QString cabecalho = LinhaFixa(400)
                                      .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
                                      .Em(27, QStringLiteral("0057"))
                                      .Em(31, QStringLiteral("00"))
                                      .Em(33, QStringLiteral("12345"))
                                      .Em(38, QStringLiteral("7"))
                                      .Em(47, QStringLiteral("ZELMORA DEMONSTRACAO"))
                                      .Em(77, QStringLiteral("341BANCO ITAU SA"))
                                      .Data6(95, hoje)
                                      .Num(109, 5, 1)
                                      .Data6(114, hoje)
                                      .Num(395, 6, 1)
                                      .Texto();
        LinhaFixa d(400);
        d.Em(1, QStringLiteral("1"))
            .Em(2, QStringLiteral("02") + QStringLiteral("11222333000181"))
            .Em(18, QStringLiteral("005700123457"))
            .Em(63, QString::fromLatin1(nosso))
            .Em(83, QString::fromLatin1(carteira))
            .Em(86, QString::fromLatin1(nosso))
            .Em(108, QStringLiteral("I"))
            .Num(109, 2, 6)   // liquidação
            .Data6(111, hoje)
            .Em(117, numeroNota.right(10).leftJustified(10, QLatin1Char(' ')))
            .Data6(147, hoje.addDays(30))
            .Cent(153, 13, valor)
            .Em(166, QStringLiteral("341"))
            .Em(174, QStringLiteral("01"));
        for (int p : {176, 189, 202, 215, 228, 241, 267, 280})
            d.Num(p, 13, 0);
        d.Cent(254, 13, valor).Data6(296, hoje).Em(302, QStringLiteral("0000")).Em(378, QStringLiteral("00000000"))
            .Em(393, QStringLiteral("AA"))
            .Num(395, 6, 2);
        const QString rodape = LinhaFixa(400).Em(1, QStringLiteral("9201341")).Num(395, 6, 3).Texto();
        dir->write("RETORNO.RET", (cabecalho + "\r\n" + d.Texto() + "\r\n" + rodape + "\r\n").toLatin1());
    }
    TfrmCadastrarRetorno::EscolherArquivo() = [retorno](QWidget*, const QString&, const QString&) { return retorno; };
    w.executarAcao(QString::fromLatin1(Acao::AC_Caixa_Retorno));
    TfrmCadastrarRetorno* ret = janelaAberta<TfrmCadastrarRetorno>();
    ASSERT_NE(ret, nullptr) << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_TRUE(boleto_telas::EscolherConta(ret->cbConta, 1)) << passo.toStdString();
    ret->btnArquivoClick();
    ret->btnCarregarClick();
    ASSERT_TRUE(dialogs.lastText().startsWith("Boletos importados com sucesso!"))
        << passo.toStdString() << ": " << caixas().toStdString();
    ret->btnBaixarClick();
    ASSERT_TRUE(dialogs.lastText().contains("Parcelas baixadas: 1")) << passo.toStdString() << ": " << caixas().toStdString();

    // 8b. Fiscal → Nota Fiscal → "Importação XML", then "Importação" in the console: a supplier's
    // note (three screws whose written products total is a cent above their rounded items, taxed
    // IPI 50 by the supplier, and goods under tax substitution, CFOP 5405 and IPI 53), signed and
    // in its protocol. The supplier is registered from the note and its items tied to the demo's
    // second product; then "Integração NF-e" books it ("Faturada").
    Passo("8b. nota do fornecedor importada e escriturada");
    console->close();
    const auto itemCompra = [](const char* cfop, const char* q, const char* un, const char* v, const QByteArray& imposto) {
        return nota_fornecedor::Item{"PF-" + QByteArray(cfop), "Parafuso sextavado", "73181500", cfop, q, un, v, imposto};
    };
    const QByteArray tributado =
        "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>33.33</vBC><pICMS>18.00</pICMS><vICMS>6.00</vICMS>"
        "</ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>33.33</vBC><pIPI>5.00</pIPI><vIPI>1.67</vIPI>"
        "</IPITrib></IPI><PIS><PISAliq><CST>01</CST><vBC>33.33</vBC><pPIS>1.65</pPIS><vPIS>0.55</vPIS></PISAliq></PIS>"
        "<COFINS><COFINSAliq><CST>01</CST><vBC>33.33</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>2.53</vCOFINS></COFINSAliq>"
        "</COFINS>";
    const QByteArray substituido =
        "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS><IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT>"
        "</IPI><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>";
    const QList<nota_fornecedor::Item> itensFornecedor = {
        itemCompra("5102", "3.0000", "11.1100000000", "33.33", tributado), itemCompra("5102", "3.0000", "11.1100000000", "33.33", tributado),
        itemCompra("5102", "3.0000", "11.1100000000", "33.33", tributado), itemCompra("5405", "2.0000", "25.0000000000", "50.00", substituido)};
    // Its totals: vProd 150.00 written (the items' 149.99 rounded up), vNF = vProd + vIPI.
    const QByteArray totais = "<vBC>99.99</vBC><vICMS>18.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
                              "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet>"
                              "<vProd>150.00</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc>"
                              "<vII>0.00</vII><vIPI>5.01</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>1.65</vPIS>"
                              "<vCOFINS>7.59</vCOFINS><vOutro>0.00</vOutro><vNF>155.01</vNF>";
    const zeltest::NotaAutorizada compra =
        nota_fornecedor::Autorizada(nota_fornecedor::Nota(hoje, 4471, itensFornecedor, totais, "155.01"));
    importarEEscriturar(*notas, compra, "000004471");
    if (HasFatalFailure())
        return;

    // 9. SPED → SPED Fiscal: the month's file holds the note in C100 with its key.
    Passo("9. EFD do mês");
    const QStringList efdLinhas = GerarEfdDoMes(w, hoje, dir->file("efd.txt"));
    ASSERT_TRUE(!efdLinhas.isEmpty() && efdLinhas.first().startsWith("|0000|")) << passo.toStdString();
    EXPECT_EQ(efdLinhas.filter("|" + chave + "|").filter(QRegularExpression("^\\|C100\\|1\\|0\\|")).size(), 1)
        << passo.toStdString() << ": no C100 of the sale with key " << chave.toStdString();

    // The hand check: every line against the guide's rules.
    Passo("9. EFD conferido pelas regras do guia");
    const QStringList faltas = conferencia_efd::Conferencia(efdLinhas, "11222333000181").Faltas();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString() << "\n" << efdLinhas.join('\n').toStdString();
    // The supplier's note: an entry by a third party at its written total, its summaries adding up
    // to it (the cent its rounded items leave goes to the larger one), its items under the buyer's
    // CFOPs, written from the demo company's view: a Simples Nacional industry, an IPI taxpayer
    // that takes no credit of the ICMS, the IPI, the PIS or the COFINS, so its items have no base,
    // rate nor tax of them, the supplier's taxed ICMS 00 is its taxed entry without credit (90) and
    // the goods under substitution 60, the supplier's IPI 50 and 53 are its other entries (49) and
    // entry not taxed (03), the PIS and COFINS 01 and 07 its acquisitions without credit (70) and
    // exempt (71).
    const QStringList compraC100 = efdLinhas.filter("|" + compra.chave + "|");
    ASSERT_EQ(compraC100.size(), 1) << passo.toStdString();
    EXPECT_EQ(compraC100[0], "|C100|0|1|5|55|00|1|000004471|" + compra.chave + "|" + hoje.toString("ddMMyyyy") + "|" +
                                 hoje.toString("ddMMyyyy") +
                                 "|155,01|0|0,00|0,00|150,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||");
    const qsizetype c = efdLinhas.indexOf(compraC100[0]);
    const QStringList depois = efdLinhas.mid(c + 1, 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(depois.value(i), QStringLiteral("|C170|%1|2||3,00000|UN|33,33|0,00|0|090|1102||0,00|0,00|0,00|0,00|0,00|"
                                                  "0,00|0|49|999|0,00|0,00|0,00|70||||||70|||||||")
                                       .arg(i + 1));
    EXPECT_EQ(depois.value(3), "|C170|4|2||2,00000|UN|50,00|0,00|0|060|1403||0,00|0,00|0,00|0,00|0,00|0,00|0|03|999|"
                               "0,00|0,00|0,00|71||||||71|||||||");
    EXPECT_EQ(depois.value(4), "|C190|060|1403|0,00|50,00|0,00|0,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(depois.value(5), "|C190|090|1102|0,00|105,01|0,00|0,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(efdLinhas.filter(QRegularExpression("^\\|E110\\|")),
              QStringList{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});
    EXPECT_EQ(efdLinhas.filter(QRegularExpression("^\\|E5[12]0\\|")),
              (QStringList{"|E510|1102|49|105,00|0,00|0,00|", "|E510|1403|03|50,00|0,00|0,00|",
                           "|E510|5102|53|700,00|0,00|0,00|", "|E520|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"}));
    EXPECT_EQ(efdLinhas.filter(QRegularExpression("^\\|0100\\|")),
              QStringList{"|0100|Helena Duarte Ribeiro|39053344705|1SP234567/O-8||01014000|Rua Boa Vista|254||Centro|"
                          "1131012000||contabilidade@zelmora.com.br|3550308|"});

    // 10. A Simples Nacional supplier's note (CRT 1), imported in the console and booked: a table
    // granting the credit of the Simples Nacional (CSOSN 101, 2.56% of 200.00) and two drawer units
    // that grant none (102), under its sale CFOP 5102, which the demo's correspondence takes to 1102.
    Passo("10. compra de fornecedor do Simples Nacional");
    const auto totaisCompra = [](const char* vBC, const char* vICMS, const char* vProd, const char* vIPI, const char* vPIS,
                                 const char* vCOFINS, const char* vNF) {
        return "<vBC>" + QByteArray(vBC) + "</vBC><vICMS>" + vICMS +
               "</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST>"
               "<vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>" + vProd +
               "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>" + vIPI +
               "</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>" + vPIS + "</vPIS><vCOFINS>" + vCOFINS +
               "</vCOFINS><vOutro>0.00</vOutro><vNF>" + vNF + "</vNF>";
    };
    const QByteArray pisCofinsSimples =
        "<PIS><PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS><COFINS><COFINSOutr>"
        "<CST>99</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>";
    const QList<nota_fornecedor::Item> itensSimples = {
        {"SN-10", "Mesa de apoio", "94033000", "5102", "1.0000", "200.0000000000", "200.00",
         "<ICMS><ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.5600</pCredSN><vCredICMSSN>5.12</vCredICMSSN>"
         "</ICMSSN101></ICMS>" + pisCofinsSimples},
        {"SN-20", "Gaveteiro volante", "94033000", "5102", "2.0000", "25.0000000000", "50.00",
         "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>" + pisCofinsSimples}};
    QByteArray doSimples = nota_fornecedor::Nota(hoje, 4472, itensSimples,
                                                 totaisCompra("0.00", "0.00", "250.00", "0.00", "0.00", "0.00", "250.00"),
                                                 "250.00");
    doSimples.replace("<CRT>3</CRT>", "<CRT>1</CRT>");
    const zeltest::NotaAutorizada simples = nota_fornecedor::Autorizada(doSimples);
    importarEEscriturar(*notas, simples, "000004472");
    if (HasFatalFailure())
        return;

    // 11. Two chair bases sold by their maker under its sale of own production, 5101, which the demo
    // has no correspondence for: the import names it, and the clerk answers "Não", keeping the
    // supplier's CFOP.
    Passo("11. compra importada com o CFOP do fornecedor");
    const auto industrializado = [](const char* v, const char* icms, const char* ipi, const char* pis, const char* cofins) {
        const QByteArray b(v);
        return "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>" + b + "</vBC><pICMS>18.00</pICMS><vICMS>" +
               icms + "</vICMS></ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>" + b +
               "</vBC><pIPI>5.00</pIPI><vIPI>" + ipi + "</vIPI></IPITrib></IPI><PIS><PISAliq><CST>01</CST><vBC>" + b +
               "</vBC><pPIS>1.65</pPIS><vPIS>" + pis + "</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>" + b +
               "</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>" + cofins + "</vCOFINS></COFINSAliq></COFINS>";
    };
    const QList<nota_fornecedor::Item> itensIndustria = {
        {"BG-5", "Base giratoria cromada", "94019090", "5101", "4.0000", "25.0000000000", "100.00",
         industrializado("100.00", "18.00", "5.00", "1.65", "7.60")},
        {"BG-7", "Base giratoria reforcada", "94019090", "5101", "2.0000", "40.0000000000", "80.00",
         industrializado("80.00", "14.40", "4.00", "1.32", "6.08")}};
    const zeltest::NotaAutorizada industria = nota_fornecedor::Autorizada(nota_fornecedor::Nota(
        hoje, 4473, itensIndustria, totaisCompra("180.00", "32.40", "180.00", "9.00", "2.97", "13.68", "189.00"), "189.00"));
    // The answers: "OK" to the warning that the signer's authority was not checked, "Não" to the
    // CFOP question, "Sim" to importing the note.
    importar(*notas, industria, "000004473", {zel::ui::BtnOk, zel::ui::BtnNo, zel::ui::BtnYes});
    if (HasFatalFailure())
        return;
    ASSERT_EQ(dialogs.shown().size(), 4u) << passo.toStdString() << ": " << caixas().toStdString();
    EXPECT_EQ(dialogs.shown()[1].text, "Os CFOPs abaixo não possuem CFOP de correspondência para a entrada; sem ela, o item "
                                       "é escriturado com o CFOP de saída do fornecedor:\rCFOP 5101: NF-e 000004473, item "
                                       "1; NF-e 000004473, item 2\r\rDeseja cadastrar a correspondência agora?\rSim: "
                                       "cadastrar; Não: importar com o CFOP do fornecedor; Cancelar: não importar.");
    EXPECT_EQ(dialogs.shown()[1].buttons, zel::ui::BtnYes | zel::ui::BtnNo | zel::ui::BtnCancel);
    EXPECT_EQ(dialogs.shown()[2].text, "Todos os cadastros foram importados. Deseja importar a Nota Fiscal?");

    // "Editar" on the note, "Editar Item" on its first item: the boxes show what the supplier wrote;
    // the clerk gives it the purchase for production, 1101, and saves the item and the note. Opened
    // again, the item still shows what was written, and the note keeps its written totals.
    Passo("11. item editado: CFOP de entrada");
    const auto escritos = [](TfrmManutencaoNotaFiscalItem& i) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const std::pair<const char*, double> mostrados[] = {{"NFI_VPROD", 100},   {"NFI_ICMS_VBC", 100},
                                                         {"NFI_ICMS_VICMS", 18}, {"NFI_IPI_VIPI", 5},
                                                         {"NFI_PIS_VPIS", 1.65}, {"NFI_COFINS_VCOFINS", 7.6}};
        for (const auto& [coluna, valor] : mostrados) {
            auto* caixa = qobject_cast<QLineEdit*>(i.ControleDaColuna(QLatin1String(coluna)));
            ASSERT_NE(caixa, nullptr) << coluna;
            EXPECT_DOUBLE_EQ(br.toDouble(caixa->text().remove(QLatin1Char('.'))), valor) << coluna;
        }
    };
    TFrm_CadastroNF_NF::ExibirEditor() = [&](QDialog& d) {
        auto& e = dynamic_cast<TfrmManutencaoNotaFiscal&>(d);
        e.FormShow();
        e.show();
        QApplication::setActiveWindow(&e);
        EXPECT_TRUE(zeltest::editor_nota::EditarItem(e, 1, [&](TfrmManutencaoNotaFiscalItem& i) {
            escritos(i);
            zeltest::editor_nota::Digitar(i, i.edtCFOP, "1101");
            i.btnOk->click();
        })) << passo.toStdString() << ": " << caixas().toStdString();
        zeltest::editor_nota::EditarItem(e, 1, [&](TfrmManutencaoNotaFiscalItem& i) {
            EXPECT_EQ(i.edtCFOP->text(), "1101");
            escritos(i);
            i.btnCancelar->click();
        });
        EXPECT_EQ(e.lblBaseICMS->text(), "R$ 180,00");
        EXPECT_EQ(e.lblICMS->text(), "R$ 32,40");
        EXPECT_EQ(e.lblIPI->text(), "R$ 9,00");
        EXPECT_EQ(e.lblTotal->text(), "R$ 189,00");
        e.btnSalvar->click();
        e.hide();
    };
    notas->btnEditar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Nota Fiscal salva com sucesso!"}) << passo.toStdString();

    // "Integração NF-e": the second item still carries 5101. The booking names it and offers the
    // correspondence; "Sim" opens "CFOP Correspondência" on 5101, the clerk types 1101 in "CFOP
    // Para" and saves; the item goes to 1101 and the note is booked.
    Passo("11. escrituração pela CFOP Correspondência");
    QList<int> correspondencias;
    ExibirCadastroCorrespondenciaCFOP() = [&](QDialog& d) {
        auto& f = dynamic_cast<TfrmManutencaoConfiguracaoCFOPCorrespondencia&>(d);
        f.show();
        QApplication::setActiveWindow(&f);
        correspondencias << f.DsPrincipal->value("PCC_CFO_DE_ID").toInt();
        for (auto* c : f.findChildren<zel::ui::DBEdit*>())
            if (c->fieldName() == "PCC_CFO_ATE_ID")
                zeltest::editor_nota::Digitar(f, c, "1101");
        f.btnOk->click();
        f.hide();
    };
    ASSERT_TRUE(TFrm_CadastroNF_NF::Lista()->locate("NFE_CHAVE", industria.chave)) << passo.toStdString();
    dialogs.clear();
    dialogs.answer(zel::ui::BtnYes);   // "Deseja cadastrar a correspondência agora?"
    dialogs.answer(zel::ui::BtnYes);   // "Deseja continuar?"
    notas->btnIntegracao->click();
    EXPECT_EQ(correspondencias, QList<int>{5101});
    ASSERT_EQ(dialogs.shown().size(), 4u) << passo.toStdString() << ": " << caixas().toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith("A Nota Fiscal 000004473 não foi escriturada: itens seus têm CFOP de "
                                                   "saída, e na entrada o CFOP deve começar com 1, 2 ou 3."))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.contains("CFOP 5101: Nota 000004473, item 2\r\rDeseja cadastrar a "
                                                 "correspondência agora?"))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(dialogs.shown()[1].text, "Itens levados ao CFOP de entrada da CFOP Correspondência:\r"
                                       "Nota 000004473, item 2: CFOP 5101 para 1101");
    EXPECT_EQ(dialogs.lastText(), "A Nota Fiscal 000004473 foi escriturada: status \"Faturada\".");

    // 12. SPED → SPED Fiscal again: the month with the three purchases passes the guide's rules,
    // each purchase at its written amounts, under the buyer's CFOPs and from the demo's view (a
    // Simples Nacional company takes no credit, so none of the 5.12 the table's note grants).
    Passo("12. EFD do mês com as três compras");
    const QStringList mes = GerarEfdDoMes(w, hoje, dir->file("efd-compras.txt"));
    ASSERT_FALSE(mes.isEmpty()) << passo.toStdString();
    const QStringList faltasMes = conferencia_efd::Conferencia(mes, "11222333000181").Faltas();
    EXPECT_TRUE(faltasMes.isEmpty()) << faltasMes.join('\n').toStdString() << "\n" << mes.join('\n').toStdString();
    // From the demo's view, a Simples Nacional company that takes no credit: the Simples supplier's
    // 101 and 102 are taxed entries without credit (90, none of the 5.12 granted), its PIS and
    // COFINS 99 other entries (98), and it wrote no IPI; the maker's taxed 00 is 90, its IPI 50 the
    // demo's other entry (49), its PIS and COFINS 01 acquisitions without credit (70), and the
    // value of the operation carries the IPI. Both at the written amounts, at 1102 and 1101. Each
    // purchase: its C100 from VL_DOC on, then its items and summaries.
    const struct {
        const zeltest::NotaAutorizada& nota;
        const char* numero;
        QStringList registros;
    } compras[] = {
        {simples,
         "000004472",
         {"250,00|0|0,00|0,00|250,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||",
          "|C170|1|2||1,00000|UN|200,00|0,00|0|090|1102||0,00|0,00|0,00|0,00|0,00|0,00|0|||0,00|0,00|0,00|98||||||98|||||||",
          "|C170|2|2||2,00000|UN|50,00|0,00|0|090|1102||0,00|0,00|0,00|0,00|0,00|0,00|0|||0,00|0,00|0,00|98||||||98|||||||",
          "|C190|090|1102|0,00|250,00|0,00|0,00|0,00|0,00|0,00|0,00||"}},
        {industria,
         "000004473",
         {"189,00|0|0,00|0,00|180,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||",
          "|C170|1|2||4,00000|UN|100,00|0,00|0|090|1101||0,00|0,00|0,00|0,00|0,00|0,00|0|49|999|0,00|0,00|0,00|70||||||70|||||||",
          "|C170|2|2||2,00000|UN|80,00|0,00|0|090|1101||0,00|0,00|0,00|0,00|0,00|0,00|0|49|999|0,00|0,00|0,00|70||||||70|||||||",
          "|C190|090|1101|0,00|189,00|0,00|0,00|0,00|0,00|0,00|0,00||"}},
    };
    const QString dia = hoje.toString("ddMMyyyy");
    for (const auto& c : compras) {
        const QString c100 = "|C100|0|1|5|55|00|1|" + QLatin1String(c.numero) + "|" + c.nota.chave + "|" + dia + "|" + dia + "|";
        const qsizetype i = mes.indexOf(c100 + c.registros[0]);
        ASSERT_GE(i, 0) << c.numero << ": " << mes.filter("|" + c.nota.chave + "|").join('\n').toStdString();
        EXPECT_EQ(mes.mid(i + 1, c.registros.size() - 1), c.registros.mid(1)) << c.numero;
        EXPECT_TRUE(mes.value(i + c.registros.size()).contains(QRegularExpression("^\\|C(100|990)\\|")))
            << c.numero << ": " << mes.value(i + c.registros.size()).toStdString();
    }
    EXPECT_EQ(mes.filter(QRegularExpression("^\\|E110\\|")),
              QStringList{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});
}

// A fuel distributor's note to the demo company under the monophase ICMS charged before (ICMS 61),
// imported through the console and booked: the note keeps the monophase totals written in its
// ICMSTot (the quantity at its four places) and its ISSQNtot's (none: zero), and the month's EFD,
// whose layouts up to 011 have no field for the monophase amounts, books the diesel under the
// buyer's CFOP and passes the guide's rules.
TEST_F(PrimeiraVendaTest, NotaDeCombustivelMonofasicoGuardaOsTotaisEscritos)
{
    TFrm_Principal& w = abrir();
    const QDate hoje = QDate::currentDate();
    Passo("combustível: importação");
    // The office books the distributor's 5656 (fuel sold to its final user) under the purchase 1653.
    zel::db::Query::execute(QStringLiteral(
        "INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (1653, 'Compra de combustível ou lubrificante por consumidor ou "
        "usuário final'), (5656, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado a "
        "consumidor ou usuário final')"));
    zel::db::Query::execute(QStringLiteral(
        "INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES (90, 5656, 1653)"));
    // 500.1234 l of diesel at 6.20: vProd 3100.77; the ICMS charged before, 1.12 a litre: 560.14.
    const nota_fornecedor::Item diesel{
        "S10", "Oleo diesel B S10", "27101921", "5656", "500.1234", "6.2000000000", "3100.77",
        "<ICMS><ICMS61><orig>0</orig><CST>61</CST><qBCMonoRet>500.1234</qBCMonoRet><adRemICMSRet>1.1200</adRemICMSRet>"
        "<vICMSMonoRet>560.14</vICMSMonoRet></ICMS61></ICMS><PIS><PISNT><CST>04</CST></PISNT></PIS>"
        "<COFINS><COFINSNT><CST>04</CST></COFINSNT></COFINS>", "L"};
    const QByteArray totais = "<vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
                              "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet>"
                              "<qBCMonoRet>500.1234</qBCMonoRet><vICMSMonoRet>560.14</vICMSMonoRet>"
                              "<vProd>3100.77</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc>"
                              "<vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS>"
                              "<vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>3100.77</vNF>";
    const zeltest::NotaAutorizada nota = nota_fornecedor::Autorizada(nota_fornecedor::Nota(hoje, 9120, {diesel}, totais, "3100.77"));
    auto* notas = frame<TFrm_CadastroNF_NF>(w, Acao::AC_CadNF_NF, Modulo::CadastroNF);
    ASSERT_NE(notas, nullptr) << passo.toStdString();
    importarEEscriturar(*notas, nota, "000009120");
    if (HasFatalFailure())
        return;

    Passo("combustível: totais guardados");
    const QVariantMap chave{{"C", nota.chave}};
    const QString totaisGuardados =
        zel::db::Query::scalar(QStringLiteral("SELECT CONCAT_WS('|', NFE_STATUS, NFE_TOT_QBCMONO, NFE_TOT_VICMSMONO, "
                                              "NFE_TOT_QBCMONORET, NFE_TOT_VICMSMONORET, NFE_TOT_VSERV, NFE_TOT_VISS, "
                                              "NFE_TOT_VNF) FROM NOTA_FISCAL WHERE NFE_CHAVE = :C"),
                               chave)
            .toString();
    EXPECT_EQ(totaisGuardados, "F|0.0000|0.00|500.1234|560.14|0.00|0.00|3100.77");

    Passo("combustível: EFD do mês");
    const QStringList linhas = GerarEfdDoMes(w, hoje, dir->file("efd-diesel.txt"));
    ASSERT_FALSE(linhas.isEmpty()) << passo.toStdString();
    const QStringList faltas = conferencia_efd::Conferencia(linhas, "11222333000181").Faltas();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString() << "\n" << linhas.join('\n').toStdString();
    const qsizetype c100 = linhas.indexOf(linhas.filter("|" + nota.chave + "|").value(0));
    ASSERT_GE(c100, 0) << passo.toStdString();
    EXPECT_EQ(linhas[c100].split('|').value(12), "3100,77") << linhas[c100].toStdString();
    EXPECT_TRUE(linhas.value(c100 + 1).contains(QRegularExpression("^\\|C170\\|1\\|2\\|.*\\|500,12340\\|L\\|3100,77\\|.*\\|061\\|1653\\|.*\\|0\\|\\|\\|")))
        << linhas.value(c100 + 1).toStdString();
    EXPECT_EQ(linhas.value(c100 + 2), "|C190|061|1653|0,00|3100,77|0,00|0,00|0,00|0,00|0,00|0,00||");
}
